-- A text of 40 sentences of 12 words, split into its sentences at ';' and
-- each sentence into its words, 20,000 times; prints the number of words
-- and the sum of their lengths, both modulo 65521.
local words = { "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs", "while",
                "seven", "wizards", "quietly", "hex", "jovial", "bards", "mix" }
local sentences = {}
local x = 1
for i = 1, 40 do
  local picked = {}
  for j = 1, 12 do
    x = (x * 75 + 74) % 65537
    picked[j] = words[x % 16 + 1]
  end
  sentences[i] = table.concat(picked, " ")
end
local text = table.concat(sentences, "; ")
local count, length = 0, 0
for _ = 1, 20000 do
  for sentence in text:gmatch("[^;]+") do
    for word in sentence:gmatch("%S+") do
      count = (count + 1) % 65521
      length = (length + #word) % 65521
    end
  end
end
print(count)
print(length)
