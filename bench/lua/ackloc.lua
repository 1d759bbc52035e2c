-- Ackermann's function A(3, 8) by a recursive function that keeps m and n in
-- local names (more than 2,000 calls deep), twice; prints the sum of the
-- results.
local function ack(m, n)
  if m == 0 then
    return n + 1
  end
  if n == 0 then
    return ack(m - 1, 1)
  end
  return ack(m - 1, ack(m, n - 1))
end
print(ack(3, 8) + ack(3, 8))
