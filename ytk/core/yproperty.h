#pragma once

#include <QObject>

namespace Ytk {
namespace Core {

// The write of a notifying property: stores value in member and emits
// changed (with the new value when the signal takes one), only when that is
// a change. Whether it was one, for what has to follow a change.
template<typename Owner, typename T, typename... SignalArgs>
bool notifyingWrite(Owner *owner, T &member, const T &value, void (Owner::*changed)(SignalArgs...))
{
    static_assert(sizeof...(SignalArgs) <= 1, "the signal passes the new value or nothing");
    if (member == value)
        return false;
    member = value;
    if constexpr (sizeof...(SignalArgs) == 0)
        (owner->*changed)(); // emits the signal
    else
        (owner->*changed)(member);
    return true;
}

} // namespace Core
} // namespace Ytk
