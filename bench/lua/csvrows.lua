-- 100,000 rows of 20 numbers, each row built from its fields with
-- table.concat and ',' between them, then split at ',' and its fields read
-- back and summed; prints the sum modulo 65521 and the length of the last row.
local total, x = 0, 1
local row
for _ = 1, 100000 do
  local fields = {}
  for j = 1, 20 do
    x = (x * 75 + 74) % 65537
    fields[j] = x
  end
  row = table.concat(fields, ",")
  for f in row:gmatch("[^,]+") do
    total = (total + tonumber(f)) % 65521
  end
end
print(total)
print(#row)
