-- The suite's small library, as far as these benchmarks use it: its random
-- number generator (the same sequence on every side).
Random = {}
Random.__index = Random

function Random.new()
    return setmetatable({seed = 74755}, Random)
end

function Random:next()
    self.seed = ((self.seed * 1309) + 13849) & 65535
    return self.seed
end
