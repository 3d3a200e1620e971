<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Setting</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   常规观测数据</source>
        <translation>   常规观测分析结果</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>最大波浪值</translation>
    </message>
    <message>
        <source>1/10值</source>
        <translation>1/10大波值</translation>
    </message>
    <message>
        <source>1/3值</source>
        <translation>1/3大波值</translation>
    </message>
    <message>
        <source>平均值</source>
        <translation>平均波浪值</translation>
    </message>
    <message>
        <source>浪高(米)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周期(秒)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其他信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浪向（方位）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波浪个数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   数据接收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清   除</source>
        <translation>清除[数据接收]</translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>         浪高&amp;周期</source>
        <translation>浪高&amp;周期</translation>
    </message>
    <message>
        <source>         波浪方向</source>
        <translation>波浪方向</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>Ondrel Wave Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ver 3.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author: Ondrel Ocean Instruments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail: service@ondrel.example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright ©</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2019-2026 All Rights Reserved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ondrel Ocean Instruments Co., Ltd.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>www.ondrel.example</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
