/*
 * Passes bus calls and reads of Visible on to the parent, which the casts require to be a
 * LauncherController.
 */
#include "launcher1adaptor.h"

#include "launchercontroller.h"

#include <QVariant>

Launcher1Adaptor::Launcher1Adaptor(QObject *parent)
    : QDBusAbstractAdaptor(parent)
{
    // Relaying pairs the parent's signals with those here by name and arguments, so both sides
    // must match.
    setAutoRelaySignals(true);
}

Launcher1Adaptor::~Launcher1Adaptor() = default;

bool Launcher1Adaptor::visible() const
{
    // Looked up by name: without that property on the parent this yields false.
    return qvariant_cast<bool>(parent()->property("Visible"));
}

void Launcher1Adaptor::Exit()
{
    static_cast<LauncherController *>(parent())->Exit();
}

void Launcher1Adaptor::Hide()
{
    static_cast<LauncherController *>(parent())->Hide();
}

void Launcher1Adaptor::Show()
{
    static_cast<LauncherController *>(parent())->Show();
}

void Launcher1Adaptor::ShowByMode(qlonglong mode)
{
    static_cast<LauncherController *>(parent())->ShowByMode(mode);
}

void Launcher1Adaptor::Toggle()
{
    static_cast<LauncherController *>(parent())->Toggle();
}
