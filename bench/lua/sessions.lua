-- A set of open sessions keyed by text: 3,000,000 events, each naming one of
-- 6,000 sessions drawn by a small generator, opening it when it is closed
-- and closing it when it is open; prints how many are open at the end and
-- how many closings there were, modulo 65521.
local open = {}
local x = 1
local closings = 0
for _ = 1, 3000000 do
  x = (x * 75 + 74) % 65537
  local key = "session-" .. x % 6000
  if open[key] then
    open[key] = nil
    closings = (closings + 1) % 65521
  else
    open[key] = 1
  end
end
local n = 0
for _ in pairs(open) do
  n = n + 1
end
print(n)
print(closings)
