#pragma once

// Members that run with errors ignored: the fallback result, or nothing.
template <typename T, typename Body>
T orDefault(T fallback, Body &&body)
{
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <typename Body>
void ignoringErrors(Body &&body)
{
    try {
        body();
    } catch (...) {
    }
}
