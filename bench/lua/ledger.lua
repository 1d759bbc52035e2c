-- A ledger of 4,000 lines "name amount kind" over 300 accounts, made once as
-- text. Each of 100 rounds splits it into lines and each line on blanks, reads
-- the amount by tonumber and books it through a table of functions by kind
-- (deposit, withdrawal, fee) into a table of balances; prints the sum of the
-- balances modulo 65521.
local kindNames = { "deposit", "withdrawal", "fee", "deposit" }
local lines = {}
for i = 0, 3999 do
  lines[#lines + 1] = "acct" .. tostring(i * 7 % 300) .. " " .. tostring((i * 53 + 17) % 1000) .. " "
    .. kindNames[i % 4 + 1] .. "\n"
end
local text = table.concat(lines)
local balances
local book = {
  deposit = function(account, amount)
    balances[account] = (balances[account] or 0) + amount
  end,
  withdrawal = function(account, amount)
    balances[account] = (balances[account] or 0) - amount
  end,
  fee = function(account, amount)
    balances[account] = (balances[account] or 0) - amount // 10 - 1
  end,
}
local function split(source, separator)
  local parts = {}
  for part in source:gmatch("[^" .. separator .. "]+") do
    parts[#parts + 1] = part
  end
  return parts
end
local function entry(line)
  local fields = split(line, " ")
  book[fields[3]](fields[1], tonumber(fields[2]) or 0)
end
local total = 0
for _ = 1, 100 do
  balances = {}
  local lines = split(text, "\n")
  for k = 1, #lines do
    entry(lines[k])
  end
  for _, balance in pairs(balances) do
    total = ((total + balance) % 65521 + 65521) % 65521
  end
end
print(total)
