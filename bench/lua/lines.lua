-- 60,000 lines of 60 numbered words, each line built word by word by
-- concatenation; prints the sum of the line lengths modulo 65521.
local total = 0
for i = 1, 60000 do
  local line = ""
  for j = 1, 60 do
    line = line .. "w" .. (i + j) % 97 .. " "
  end
  total = (total + #line) % 65521
end
print(total)
