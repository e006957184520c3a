#pragma once

// The write of a notifying property: stores value in member and emits
// changed, only when that is a change. Whether it was one, for what has to
// follow a change.
template<typename Owner, typename T>
bool writeProperty(Owner *owner, T &member, const T &value, void (Owner::*changed)())
{
    if (member == value)
        return false;
    member = value;
    (owner->*changed)(); // emits the signal
    return true;
}
