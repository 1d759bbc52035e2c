-- A log of 100,000 lines, each line "event N level L" gathered in a buffer
-- and joined with table.concat, then split into its lines and the warnings
-- among them counted; prints the length of the log modulo 65521 and the
-- warning count.
local levels = { "info", "info", "info", "warn", "info", "debug" }
local buffer = {}
local x = 1
for i = 1, 100000 do
  x = (x * 75 + 74) % 65537
  buffer[#buffer + 1] = "event " .. i .. " level " .. levels[x % 6 + 1] .. "\n"
end
local log = table.concat(buffer)
local warnings = 0
for line in log:gmatch("[^\n]+") do
  local level = line:match("level (%S+)")
  if level == "warn" then
    warnings = warnings + 1
  end
end
print(#log % 65521)
print(warnings)
