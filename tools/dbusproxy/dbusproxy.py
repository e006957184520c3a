#!/usr/bin/python3
"""Builds a bus proxy class from an interface description.

qdbusxml2cpp maps the interface onto Qt types and writes the method calls and
remote signals; this script puts them on the toolkit's caching proxy base and
adds what qdbusxml2cpp cannot: property getters and setters that go through
the cache, a change signal per property, and a queued variant of every method
without outputs. qdbusxml2cpp's own property accessors are not used: they read
through QDBusAbstractInterface, which blocks on every read.

    dbusproxy.py --qdbusxml2cpp PATH --xml FILE --class NAME --header OUT.h --source OUT.cpp
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

QT_TYPE_ANNOTATION = "org.qtproject.QtDBus.QtTypeName"
# Passed by value in signals; everything else by const reference.
VALUE_TYPES = {"bool", "int", "uint", "double", "short", "ushort", "uchar", "qlonglong", "qulonglong"}


def fail(message):
    sys.exit("dbusproxy.py: " + message)


class Property:
    def __init__(self, name, qt_type, writable):
        self.name = name
        self.qt_type = qt_type
        self.writable = writable
        self.getter = name[0].lower() + name[1:]
        self.setter = "set" + name[0].upper() + name[1:]
        self.signal = name[0].upper() + name[1:] + "Changed"
        self.field = "m_" + name

    def param(self):
        if self.qt_type in VALUE_TYPES:
            return "%s value" % self.qt_type
        return "const %s &value" % self.qt_type


def read_interface(path):
    root = ET.parse(path).getroot()
    interfaces = root.findall("interface")
    if len(interfaces) != 1:
        fail("%s: expected one interface, found %d" % (path, len(interfaces)))
    iface = interfaces[0]
    # Types that the description names explicitly must be known to the
    # meta-type system (and to QtDBus) before a call or a read uses them.
    extra_types = []
    for annotation in iface.iter("annotation"):
        if annotation.get("name", "").startswith(QT_TYPE_ANNOTATION):
            qt_type = annotation.get("value")
            if qt_type not in extra_types:
                extra_types.append(qt_type)
    methods = [(m.get("name"), any(a.get("direction") == "out" for a in m.findall("arg")))
               for m in iface.findall("method")]
    properties = [(p.get("name"), p.get("access")) for p in iface.findall("property")]
    return iface.get("name"), methods, properties, extra_types


def run_qdbusxml2cpp(tool, xml, class_name):
    with tempfile.TemporaryDirectory() as tmp:
        header = os.path.join(tmp, "proxy.h")
        source = os.path.join(tmp, "proxy.cpp")
        subprocess.run([tool, "-N", "-c", class_name, "-p", header + ":" + source, xml], check=True)
        with open(header, encoding="utf-8") as f:
            return f.read()


def split_sections(text, class_name):
    """The include lines, the Q_PROPERTY lines, the method blocks and the signal lines."""
    includes = re.findall(r"^#include <.*>$", text, re.M)
    class_start = text.find("class %s: public QDBusAbstractInterface" % class_name)
    methods_start = text.find("public Q_SLOTS: // METHODS")
    signals_start = text.find("Q_SIGNALS: // SIGNALS")
    class_end = text.find("\n};", signals_start)
    if min(class_start, methods_start, signals_start, class_end) < 0:
        fail("qdbusxml2cpp wrote a header of an unknown shape")
    prop_lines = re.findall(r"^\s*Q_PROPERTY\((.+) (\w+) READ (\w+)(?: WRITE (\w+))?\)$",
                            text[class_start:methods_start], re.M)
    method_text = text[methods_start + len("public Q_SLOTS: // METHODS"):signals_start]
    blocks = [b.strip("\n").rstrip() for b in re.split(r"\n\s*\n", method_text) if b.strip()]
    signal_lines = [line for line in text[signals_start + len("Q_SIGNALS: // SIGNALS"):class_end].splitlines()
                    if line.strip()]
    return includes, prop_lines, blocks, signal_lines


METHOD_HEAD = re.compile(r"^    inline QDBusPendingReply<(.*)> (\w+)\((.*)\)$", re.M)


def queued_variant(block, name):
    """The block of a method without outputs, rewritten to hand its arguments to CallQueued."""
    call = "return asyncCallWithArgumentList(QStringLiteral(\"%s\"), argumentList);" % name
    head = "inline QDBusPendingReply<> %s(" % name
    if block.count(call) != 1 or block.count(head) != 1:
        fail("method %s: unexpected body from qdbusxml2cpp" % name)
    return (block.replace(head, "inline void %sQueued(" % name)
                 .replace(call, "CallQueued(QStringLiteral(\"%s\"), argumentList);" % name))


def generate(args):
    iface_name, xml_methods, xml_props, extra_types = read_interface(args.xml)
    text = run_qdbusxml2cpp(args.qdbusxml2cpp, args.xml, args.cls)
    includes, prop_lines, blocks, signal_lines = split_sections(text, args.cls)

    # qdbusxml2cpp sorts by name; the proxy keeps the interface's order.
    typed = {name: (qt_type.strip(), bool(setter)) for qt_type, name, _, setter in prop_lines}
    if sorted(typed) != sorted(name for name, _ in xml_props):
        fail("properties of qdbusxml2cpp and of %s differ" % args.xml)
    props = [Property(name, *typed[name]) for name, _ in xml_props]
    for prop, (_, access) in zip(props, xml_props):
        if prop.writable != ("write" in (access or "")):
            fail("property %s: access %s but qdbusxml2cpp disagrees" % (prop.name, access))

    generated = {}
    for block in blocks:
        # without the blocking overload of a method with several outputs: nothing here waits
        block = block.split("\n    inline QDBusReply<")[0]
        head = METHOD_HEAD.search(block)
        if not head:
            fail("unexpected method block from qdbusxml2cpp:\n" + block)
        generated[head.group(2)] = block
    if sorted(generated) != sorted(name for name, _ in xml_methods):
        fail("methods of qdbusxml2cpp and of %s differ" % args.xml)
    method_blocks = [(name, outputs, generated[name]) for name, outputs in xml_methods]

    cls = args.cls
    xml_name = os.path.basename(args.xml)
    banner = "// Generated by tools/dbusproxy/dbusproxy.py from %s; edit the interface, not this file.\n" % xml_name

    h = [banner, "#pragma once\n\n",
         '#include "dbuscallqueue.h"\n\n',
         "#include <ydbusextendedabstractinterface.h>\n\n"]
    h += [line + "\n" for line in includes]
    h.append("\n// Proxy of the interface \"%s\".\n" % iface_name)
    h.append("class %s : public Ytk::Core::YDBusExtendedAbstractInterface\n{\n    Q_OBJECT\npublic:\n" % cls)
    h.append("    static inline const char *staticInterfaceName() { return \"%s\"; }\n\n" % iface_name)
    h.append("    %s(const QString &service, const QString &path, const QDBusConnection &connection,\n"
             "    %s QObject *parent = nullptr);\n" % (cls, " " * len(cls)))
    h.append("    ~%s() override;\n" % cls)
    for p in props:
        h.append("\n    Q_PROPERTY(%s %s READ %s%s NOTIFY %s)\n"
                 % (p.qt_type, p.name, p.getter, (" WRITE " + p.setter) if p.writable else "", p.signal))
        h.append("    %s %s();\n" % (p.qt_type, p.getter))
        if p.writable:
            h.append("    void %s(%s);\n" % (p.setter, p.param()))
    h.append("\npublic Q_SLOTS:\n")
    for name, outputs, block in method_blocks:
        h.append(block + "\n")
        if not outputs:
            h.append(queued_variant(block, name) + "\n")
        h.append("\n")
    h.append("    void CallQueued(const QString &callName, const QList<QVariant> &args);\n\n")
    h.append("Q_SIGNALS:\n")
    h += [line + "\n" for line in signal_lines]
    if props:
        h.append("\n    // property changes, from the cache\n")
        h += ["    void %s(%s);\n" % (p.signal, p.param()) for p in props]
    h.append("\nprivate Q_SLOTS:\n    void onPendingCallFinished(QDBusPendingCallWatcher *w);\n")
    if props:
        h.append("    void onPropertyChanged(const QString &propName, const QVariant &value);\n")
    h.append("\nprivate:\n")
    if props:
        h.append("    // property cache, in the order of the interface\n")
        h += ["    %s %s{};\n" % (p.qt_type, p.field) for p in props]
        h.append("\n")
    h.append("    DBusCallQueue m_queuedCalls{this, &%s::onPendingCallFinished};\n};\n" % cls)

    c = [banner, '#include "%s"\n\n' % os.path.basename(args.header),
         "#include <QDBusMetaType>\n\n"]
    c.append("%s::%s(const QString &service, const QString &path, const QDBusConnection &connection,\n"
             "%s QObject *parent)\n" % (cls, cls, " " * (2 * len(cls) + 2)))
    c.append("    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)\n{\n")
    if props:
        c.append("    connect(this, &%s::propertyChanged, this, &%s::onPropertyChanged);\n" % (cls, cls))
    for t in extra_types:
        c.append("    qRegisterMetaType<%s>();\n" % t)
        c.append("    if (!QDBusMetaType::typeToSignature(QMetaType::fromType<%s>()))\n" % t)
        c.append("        qDBusRegisterMetaType<%s>();\n" % t)
    c.append("}\n\n// Dropping the call queue drops the replies in flight; nothing waiting is sent.\n")
    c.append("%s::~%s() = default;\n" % (cls, cls))
    for p in props:
        c.append("\n%s %s::%s()\n{\n    return variantValue<%s>(internalPropGet(\"%s\", &%s));\n}\n"
                 % (p.qt_type, cls, p.getter, p.qt_type, p.name, p.field))
        if p.writable:
            c.append("\nvoid %s::%s(%s)\n{\n    internalPropSet(\"%s\", QVariant::fromValue(value), &%s);\n}\n"
                     % (cls, p.setter, p.param(), p.name, p.field))
    c.append("\nvoid %s::CallQueued(const QString &callName, const QList<QVariant> &args)\n{\n"
             "    m_queuedCalls.call(callName, args);\n}\n" % cls)
    c.append("\nvoid %s::onPendingCallFinished(QDBusPendingCallWatcher *w)\n{\n"
             "    m_queuedCalls.finished(w);\n}\n" % cls)
    if props:
        c.append("\nvoid %s::onPropertyChanged(const QString &propName, const QVariant &value)\n{\n" % cls)
        for i, p in enumerate(props):
            c.append("    %sif (propName == QLatin1String(\"%s\")) {\n" % ("" if i == 0 else "} else ", p.name))
            c.append("        if (updateCache(%s, value))\n            Q_EMIT %s(%s);\n" % (p.field, p.signal, p.field))
        c.append("    } else {\n        qWarning(\"property not handle: \\\"%s\\\"\", qUtf8Printable(propName));\n    }\n}\n")

    for path, content in ((args.header, h), (args.source, c)):
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join(content))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qdbusxml2cpp", required=True)
    parser.add_argument("--xml", required=True)
    parser.add_argument("--class", dest="cls", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    generate(parser.parse_args())


if __name__ == "__main__":
    main()
