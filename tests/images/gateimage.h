#pragma once

#include <QByteArray>

// A test image format whose decoding waits at a gate: a regular file that
// reads like one on a mount that stopped answering. Its content is "GATE\n"
// and then the bytes of an ordinary image, which it decodes to once let
// through. A reader never waits longer than its deadline, so a fault cannot
// hang the suite. Registered as a static plugin by linking gateimage.cpp.
namespace GateImage {

QByteArray wrap(const QByteArray &imageBytes);
// Readers now waiting at the gate.
int waiting();
// Lets n waiting (or next) readers through.
void release(int n = 1);
// Every reader waits at most this long, then goes on as if released.
void setDeadline(int ms);

} // namespace GateImage
