-- Every permutation of six elements, counted: recursion and array swaps.
local Permutations = {}
Permutations.__index = Permutations

function Permutations:run()
    self.count = 0
    self.v = {0, 0, 0, 0, 0, 0}
    self:permute(6)
    return self.count
end

function Permutations:permute(n)
    self.count = self.count + 1
    if n ~= 0 then
        local n1 = n - 1
        self:permute(n1)
        for i = n1, 0, -1 do
            self:swap(n1, i)
            self:permute(n1)
            self:swap(n1, i)
        end
    end
end

function Permutations:swap(i, j)
    local v = self.v
    local tmp = v[i + 1]
    v[i + 1] = v[j + 1]
    v[j + 1] = tmp
end

local bench = {}

function bench.benchmark()
    return setmetatable({}, Permutations):run()
end

function bench.verify_result(result)
    return result == 8660
end

return bench
