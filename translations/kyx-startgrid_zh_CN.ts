<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlphabetCategory</name>
    <message>
        <source>Jump to letter</source>
        <translation>按字母跳转</translation>
    </message>
</context>
<context>
    <name>AppItemMenu</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Pin to Top</source>
        <translation>置顶</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>从收藏中移除</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>添加到收藏</translation>
    </message>
    <message>
        <source>Remove from desktop</source>
        <translation>从桌面上移除</translation>
    </message>
    <message>
        <source>Send to desktop</source>
        <translation>发送到桌面</translation>
    </message>
    <message>
        <source>Remove from dock</source>
        <translation>从任务栏上移除</translation>
    </message>
    <message>
        <source>Send to dock</source>
        <translation>发送到任务栏</translation>
    </message>
    <message>
        <source>Remove from startup</source>
        <translation>移除开机启动</translation>
    </message>
    <message>
        <source>Add to startup</source>
        <translation>添加到开机启动</translation>
    </message>
    <message>
        <source>Disable display scaling</source>
        <translation>禁用显示缩放</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
</context>
<context>
    <name>AppListView</name>
    <message>
        <source>Applications</source>
        <translation>应用程序</translation>
    </message>
</context>
<context>
    <name>IconItemDelegate</name>
    <message>
        <source>Folder, 1 item</source>
        <translation>文件夹，1 个项目</translation>
    </message>
    <message>
        <source>Folder, %1 items</source>
        <translation>文件夹，%1 个项目</translation>
    </message>
</context>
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
<context>
    <name>Main</name>
    <message>
        <source>Are you sure you want to uninstall %1?</source>
        <translation>确定要卸载 %1 吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>社交沟通</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音乐欣赏</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频播放</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>图形图像</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>游戏娱乐</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公学习</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>阅读翻译</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>编程开发</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统管理</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>卸载 %1</translation>
    </message>
</context>
<context>
    <name>WindowedFrame</name>
    <message>
        <source>Power</source>
        <translation>电源</translation>
    </message>
    <message>
        <source>Control Center</source>
        <translation>控制中心</translation>
    </message>
    <message>
        <source>No search results</source>
        <translation>没有搜索结果</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Add your favorite apps here</source>
        <translation>在此添加您喜爱的应用</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>搜索结果</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>文件夹名称</translation>
    </message>
    <message>
        <source>Sort by category</source>
        <translation>按分类排列</translation>
    </message>
    <message>
        <source>Sort by name</source>
        <translation>按名称排列</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Exit fullscreen</source>
        <translation>退出全屏</translation>
    </message>
</context>
</TS>
