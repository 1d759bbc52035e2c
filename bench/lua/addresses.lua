-- 2,000,000 mail addresses made from a number each, each taken apart at its
-- '@': counts the addresses on one host and sums the numbers read back from
-- the user names, modulo 65521.
local hits, total = 0, 0
for i = 1, 2000000 do
  local address = "user" .. i .. "@host" .. i % 97 .. ".example"
  local at = address:find("@", 1, true)
  if address:sub(at + 1) == "host7.example" then
    hits = hits + 1
  end
  total = (total + tonumber(address:sub(5, at - 1))) % 65521
end
print(hits)
print(total)
