-- A ledger: amounts in ten-thousandths (Currency's own scale), counts as integers.
local function main()
    local total = 0
    local price = 199900
    local fee = 2500
    for i = 1, 1000000 do
        local n = i % 7
        total = total + price * n - fee
    end
    return total / 10000
end
result = main()
