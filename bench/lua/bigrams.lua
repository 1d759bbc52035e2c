-- A text of 200 words drawn from 12 by a small generator, built with ..,
-- split into its words 6,000 times, and every pair of neighbours counted in
-- a table keyed by the two words joined with '+'; prints the number of pairs
-- seen and the counts of two.
local words = { "red", "orange", "yellow", "green", "blue", "indigo", "violet", "black",
  "white", "grey", "brown", "pink" }
local text = ""
local x = 3
for j = 1, 200 do
  x = (x * 75 + 74) % 65537
  text = text .. words[x % 12 + 1]
  if j < 200 then
    text = text .. " "
  end
end
local pairs_ = {}
for _ = 1, 6000 do
  local previous
  for w in text:gmatch("%S+") do
    if previous then
      local key = previous .. "+" .. w
      pairs_[key] = (pairs_[key] or 0) + 1
    end
    previous = w
  end
end
local n = 0
for _ in pairs(pairs_) do
  n = n + 1
end
print(n)
print(pairs_["red+blue"])
print(pairs_["orange+pink"])
