-- A tree of arrays built to depth seven: allocation of many small arrays.
local Storage = {}
Storage.__index = Storage

function Storage:run()
    local random = Random.new()
    self.count = 0
    self:build_tree_depth(7, random)
    return self.count
end

function Storage:build_tree_depth(depth, random)
    self.count = self.count + 1
    if depth == 1 then
        local leaf = {}
        for i = 1, random:next() % 10 + 1 do
            leaf[i] = false
        end
        return leaf
    end
    local node = {}
    for i = 1, 4 do
        node[i] = self:build_tree_depth(depth - 1, random)
    end
    return node
end

local bench = {}

function bench.benchmark()
    return setmetatable({}, Storage):run()
end

function bench.verify_result(result)
    return result == 5461
end

return bench
