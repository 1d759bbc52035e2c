-- Users kept by made names ("u" and a number): 2,000,000 events each name one
-- of 5,000 users drawn by a small generator; an unknown user is added with
-- one visit, a known one's visits go up, and at the fifth visit the user is
-- removed; prints how many users remain and how many were removed, modulo
-- 65521.
local users = {}
local x = 1
local removed = 0
for _ = 1, 2000000 do
  x = (x * 75 + 74) % 65537
  local name = "u" .. x % 5000
  local n = users[name]
  if n then
    n = n + 1
    if n >= 5 then
      users[name] = nil
      removed = (removed + 1) % 65521
    else
      users[name] = n
    end
  else
    users[name] = 1
  end
end
local left = 0
for _ in pairs(users) do
  left = left + 1
end
print(left)
print(removed)
