-- A settings text of 300 entries "name=value" joined with ';', built entry by
-- entry with .. and read back 4,000 times: every entry matched as name=value
-- and its value stored under its name in a table; prints the number of names
-- and the sum of the values read, modulo 65521.
local text = ""
local x = 9
for j = 1, 300 do
  x = (x * 75 + 74) % 65537
  text = text .. "key" .. x % 700 .. "=" .. x % 1000
  if j < 300 then
    text = text .. ";"
  end
end
local settings = {}
local sum = 0
for _ = 1, 4000 do
  for name, value in text:gmatch("([^;=]+)=([^;]+)") do
    value = tonumber(value)
    settings[name] = value
    sum = (sum + value) % 65521
  end
end
local n = 0
for _ in pairs(settings) do
  n = n + 1
end
print(n)
print(sum)
