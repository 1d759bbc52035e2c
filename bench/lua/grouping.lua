-- 1,000,000 numbers up to eight digits written with their thousands grouped;
-- prints the sum of the lengths of the texts modulo 65521.
local function commas(n)
  local s = tostring(n)
  local k
  repeat
    s, k = s:gsub("^(-?%d+)(%d%d%d)", "%1,%2")
  until k == 0
  return s
end
local x, total, text = 1, 0, ""
for i = 1, 1000000 do
  x = (x * 75 + 74) % 65537
  text = commas(x * 200 + i % 200)
  total = (total + #text) % 65521
end
print(total)
