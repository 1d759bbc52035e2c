-- A recurrence over 300 values computed by a recursive function with local
-- names and a memo table keyed by the number's text (as the quip program's
-- dictionary must be), 2,000 times with a fresh memo; prints the sum of the
-- results modulo 65521.
local memo
local function f(n)
  local k = tostring(n)
  local v = memo[k]
  if v then
    return v
  end
  if n < 2 then
    v = n + 1
  else
    v = (f(n - 1) + f(n - 2) * 3 + n) % 65521
  end
  memo[k] = v
  return v
end
local total = 0
for round = 0, 1999 do
  memo = {}
  total = (total + f(300) + round) % 65521
end
print(total)
