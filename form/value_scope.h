#pragma once

#include <type_traits>
#include <utility>

// Holds a variable at a value for as long as it lives, then gives it back the value it
// had before, so that such scopes nest: what Qt's QScopedValueRollback does on the Qt
// side, which the core, with no toolkit, cannot include.
template <typename T>
class ValueScope {
public:
    ValueScope(T &variable, std::type_identity_t<T> value)
        : m_variable(variable), m_outer(std::exchange(variable, std::move(value)))
    {
    }
    ~ValueScope() { m_variable = std::move(m_outer); }
    ValueScope(const ValueScope &) = delete;
    ValueScope &operator=(const ValueScope &) = delete;
    ValueScope(ValueScope &&) = delete;
    ValueScope &operator=(ValueScope &&) = delete;

private:
    T &m_variable;
    T m_outer;
};
