local Accumulator = {}
Accumulator.__index = Accumulator
function Accumulator.new() return setmetatable({total = 0}, Accumulator) end
function Accumulator:add(value) self.total = self.total + value end
function Accumulator:getTotal() return self.total end
local function main()
    local acc = Accumulator.new()
    for i = 1, 1000000 do
        acc:add(i)
    end
    return acc:getTotal()
end
result = main()
