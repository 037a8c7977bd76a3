// Prints the cost of a property read and a two-argument method call through
// dispatch (member id looked up once) next to the same calls through a C++
// virtual function, and their ratio (goal: at most 5, no heap allocation);
// the read once more through a Ref (its checked ->) against the raw pointer;
// then counts heap allocations made by Variant arithmetic on numbers
// (expected: none).
#include "../BenchSupport.h"
#include "BenchTargets.h"

#include "automation/Variant.h"
#include "automation/VariantOps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace {
long long g_allocations = 0;

template <typename T>
inline void keep(const T &value)
{
    asm volatile("" : : "r,m"(value) : "memory");
}

// Nanoseconds per iteration: the best of many short runs, so that a run the
// scheduler interrupted (the machine is shared) does not count.
template <typename Body>
double nanosPerRun(Body &body)
{
    constexpr int Iterations = 100'000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Iterations; ++i)
        body(i);
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / Iterations;
}

template <typename Body>
double nanosPerCall(Body body)
{
    double best = 1e30;
    for (int run = 0; run < 100; ++run)
        best = std::min(best, nanosPerRun(body));
    return best;
}

// Two bodies timed in alternating short runs, side by side: the best of each.
template <typename First, typename Second>
std::pair<double, double> nanosSideBySide(First first, Second second)
{
    std::pair<double, double> best{1e30, 1e30};
    for (int run = 0; run < 100; ++run) {
        best.first = std::min(best.first, nanosPerRun(first));
        best.second = std::min(best.second, nanosPerRun(second));
    }
    return best;
}
} // namespace

void *operator new(std::size_t size)
{
    ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

int main()
{
    using namespace automation;
    VirtualTarget *plain = makeVirtualTarget();
    Object *object = makeDispatchTarget();
    const DispId levelId = object->memberId(u"level");
    const DispId addId = object->memberId(u"ADD");

    constexpr double Goal = 5;
    const long long beforeRead = g_allocations;
    const auto [virtualRead, dispatchRead] = nanosSideBySide([&](int) { keep(plain->level()); }, [&](int) {
        Variant result = object->invoke(levelId, PropertyGet, Args());
        keep(result.rawLong());
    });
    const long long readAllocations = g_allocations - beforeRead;
    // The same read through a Ref, whose -> checks for an empty reference
    // (error 91): the check must not show in the cost of a dispatch.
    const Ref<Object> held(object);
    double refRead = nanosPerCall([&](int) {
        Variant result = held->invoke(levelId, PropertyGet, Args());
        keep(result.rawLong());
    });
    const long long beforeCall = g_allocations;
    const auto [virtualCall, dispatchCall] = nanosSideBySide([&](int i) { keep(plain->add(i, 2)); }, [&](int i) {
        Variant args[] = {Variant(i), Variant(2)};
        Variant result = object->invoke(addId, Method | PropertyGet, args);
        keep(result.rawLong());
    });
    const long long callAllocations = g_allocations - beforeCall;

    const QString names[] = {QStringLiteral("Level"), QStringLiteral("add")};
    double lookup = nanosPerCall([&](int i) { keep(object->memberId(names[i & 1])); });

    std::printf("%-40s %10s %10s %8s\n", "operation", "virtual", "dispatch", "ratio");
    std::printf("%-40s %8.2fns %8.2fns %7.1fx\n", "property read (cached id)", virtualRead, dispatchRead,
                dispatchRead / virtualRead);
    std::printf("%-40s %10s %8.2fns %7.2fx\n", "property read through a checked Ref", "", refRead,
                refRead / dispatchRead);
    std::printf("%-40s %8.2fns %8.2fns %7.1fx\n", "method call, 2 arguments (cached id)", virtualCall,
                dispatchCall, dispatchCall / virtualCall);

    std::printf("%-40s %10s %8.2fns\n", "member lookup by name (once per site)", "", lookup);

    // Arithmetic on numbers (Long, Double, Integer, Currency): no allocation.
    Variant sum(std::int16_t(0));
    Variant money(Currency{12345});
    long long before = g_allocations;
    double arithmetic = nanosPerCall([&](int i) {
        Variant a(i % 1000);
        Variant b(2.5);
        sum = ops::add(ops::multiply(a, b), ops::subtract(sum, ops::divide(a, Variant(std::int16_t(3)))));
        money = ops::add(money, ops::multiply(money, Variant(std::int16_t(0))));
        keep(ops::compare(a, b));
        keep(ops::intDivide(a, Variant(7)).rawLong());
    });
    long long allocations = g_allocations - before;
    std::printf("%-40s %8.2fns  heap allocations: %lld\n", "Variant arithmetic (8 operations)", arithmetic,
                allocations);

    object->release();
    delete plain;
    bool ok = bench::result("property read (cached id)", "C++ virtual call", dispatchRead / virtualRead, Goal);
    ok &= bench::result("property read, heap allocations", "none", double(readAllocations), 0);
    ok &= bench::result("method call, 2 arguments", "C++ virtual call", dispatchCall / virtualCall, Goal);
    ok &= bench::result("method call, heap allocations", "none", double(callAllocations), 0);
    ok &= bench::result("Variant arithmetic, heap allocations", "none", double(allocations), 0);
    return ok ? 0 : 1;
}
