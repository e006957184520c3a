<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LauncherController</name>
    <message>
        <source>Show launcher (hidden by default)</source>
        <translation>显示启动器（默认隐藏）</translation>
    </message>
    <message>
        <source>Toggle launcher visibility</source>
        <translation>切换启动器的显示状态</translation>
    </message>
</context>
</TS>
