-- An index of 30,000 lines of 12 words made of two syllables each: every line
-- built word by word with .., split at blanks, and its number appended to the
-- list kept under each of its words in a table; prints the number of words
-- listed and the length of two lists.
local syllables = { "ka", "lo", "mi", "nu", "pe", "ra", "si", "to" }
local index = {}
local x = 5
for i = 1, 30000 do
  local line = ""
  for _ = 1, 12 do
    x = (x * 75 + 74) % 65537
    line = line .. syllables[x % 8 + 1] .. syllables[x // 64 % 8 + 1] .. " "
  end
  for w in line:gmatch("%S+") do
    local list = index[w]
    if not list then
      list = {}
      index[w] = list
    end
    list[#list + 1] = i
  end
end
local n = 0
for _ in pairs(index) do
  n = n + 1
end
print(n)
print(#index.kara)
print(#index.tosi)
