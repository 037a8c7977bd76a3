-- The suite's small library, as far as these benchmarks use it: its random
-- number generator (the same sequence on every side) and its growable
-- array, Vector.
Random = {}
Random.__index = Random

function Random.new()
    return setmetatable({seed = 74755}, Random)
end

function Random:next()
    self.seed = ((self.seed * 1309) + 13849) & 65535
    return self.seed
end

-- Elements from index 1; the storage is used as a fixed-size array of
-- `capacity` slots (50 to start), copied into one twice the size when full.
Vector = {}
Vector.__index = Vector

function Vector.new()
    return setmetatable({storage = {}, capacity = 50, first_idx = 1, last_idx = 1}, Vector)
end

function Vector:at(idx)
    if idx > self.capacity then
        return nil
    end
    return self.storage[idx]
end

function Vector:append(elem)
    if self.last_idx > self.capacity then
        local new_storage = {}
        for i = 1, self.capacity do
            new_storage[i] = self.storage[i]
        end
        self.storage = new_storage
        self.capacity = 2 * self.capacity
    end
    self.storage[self.last_idx] = elem
    self.last_idx = self.last_idx + 1
end

function Vector:is_empty()
    return self.last_idx == self.first_idx
end

function Vector:size()
    return self.last_idx - self.first_idx
end
