-- A recursive function with a local name walks down 200 levels and adds a
-- weight on the way back up, 40,000 times; prints the sum of the results
-- modulo 65521.
local function down(d)
  if d == 0 then
    return 0
  end
  return down(d - 1) + d * 7 % 13
end
local total = 0
for round = 0, 39999 do
  total = (total + down(200) + round) % 65521
end
print(total)
