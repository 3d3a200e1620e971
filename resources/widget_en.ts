<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>Ondrel Wave Viewer</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>数据记录设置</source>
        <translation>Data Record Setting</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   传感器设置</source>
        <translation>   Settings</translation>
    </message>
    <message>
        <source>传感器编号</source>
        <translation>Sensor ID</translation>
    </message>
    <message>
        <source>出厂号</source>
        <translation>Factory ID</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>User ID</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>COM Port</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port No. </translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Buad Rate</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>同步传感器信息</source>
        <translation>Sync Sensor Info.</translation>
    </message>
    <message>
        <source>清   除</source>
        <translation>Clear [Data Received]</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>常规观测分析</source>
        <translation>Obser. Analyze Enable</translation>
    </message>
    <message>
        <source>动态波形显示</source>
        <translation>Dynamic Wave Display</translation>
    </message>
    <message>
        <source>SD卡记录器</source>
        <translation>Raw Data Log In SD</translation>
    </message>
    <message>
        <source>常规观测模式</source>
        <translation>Analyze Mode </translation>
    </message>
    <message>
        <source>秒</source>
        <translation>S</translation>
    </message>
    <message>
        <source>常规观测间隔</source>
        <translation>Interval Time</translation>
    </message>
    <message>
        <source>其他设置</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>罗盘校准</source>
        <translation>Compass Cali.</translation>
    </message>
    <message>
        <source>开  始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>时间校准</source>
        <translation>Time Init.</translation>
    </message>
    <message>
        <source>常规观测结果</source>
        <translation>Analyze Res.</translation>
    </message>
    <message>
        <source>提  取</source>
        <translation>Renew</translation>
    </message>
    <message>
        <source>传感器复位</source>
        <translation>Sensor Restart</translation>
    </message>
    <message>
        <source>复  位</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>   常规观测数据</source>
        <translation>   Features Of Lastest Obser. Analyze</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Highest Res.</translation>
    </message>
    <message>
        <source>浪高(米)</source>
        <translation>Height(meters)</translation>
    </message>
    <message>
        <source>周期(秒)</source>
        <translation>Cycle Time(sec.)</translation>
    </message>
    <message>
        <source>1/10值</source>
        <translation>Top 1/10 Highest Res.</translation>
    </message>
    <message>
        <source>1/3值</source>
        <translation>Top 1/3 Highest Res.</translation>
    </message>
    <message>
        <source>平均值</source>
        <translation>Average Res.</translation>
    </message>
    <message>
        <source>其他信息</source>
        <translation>Other Info. Of Wave</translation>
    </message>
    <message>
        <source>浪向（方位）</source>
        <translation>Heading(Direction)</translation>
    </message>
    <message>
        <source>波浪个数</source>
        <translation>Wave Nums.</translation>
    </message>
    <message>
        <source>   数据接收</source>
        <translation>   Data Received</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>1024 秒</source>
        <translation>1024 S</translation>
    </message>
    <message>
        <source>100 大波</source>
        <translation>100 Waves</translation>
    </message>
    <message>
        <source>本地时间</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>高度/m</source>
        <translation>Height/m</translation>
    </message>
    <message>
        <source>         浪高&amp;周期</source>
        <translation>Height&amp;Cycle</translation>
    </message>
    <message>
        <source>周期/s</source>
        <translation>Cycle/s</translation>
    </message>
    <message>
        <source>实时/°</source>
        <translation>Real Time/°</translation>
    </message>
    <message>
        <source>         波浪方向</source>
        <translation>Wave Heading</translation>
    </message>
    <message>
        <source>统计/方位</source>
        <translation>Main/Direction</translation>
    </message>
    <message>
        <source>   传感器信息</source>
        <translation>   Sensor Information</translation>
    </message>
    <message>
        <source>系统时间</source>
        <translation>System Time</translation>
    </message>
    <message>
        <source>实时时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>数据更新倒计时</source>
        <translation>Update Progress</translation>
    </message>
    <message>
        <source>传感器姿态</source>
        <translation>Sensor Attidute</translation>
    </message>
    <message>
        <source>前一个波浪参数(单个波)</source>
        <translation>Features Of Last Wave(single wave)</translation>
    </message>
    <message>
        <source>波向（方位）</source>
        <translation>Heading(Direct.)</translation>
    </message>
    <message>
        <source>周期（秒）</source>
        <translation>Cycle(Sec.) </translation>
    </message>
    <message>
        <source>浪高（米）</source>
        <translation>Height(meters)</translation>
    </message>
    <message>
        <source>系统状态</source>
        <translation>System State</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>通讯</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>备用传感器</source>
        <translation>Backup Sensor</translation>
    </message>
    <message>
        <source>数据记录</source>
        <translation>Local Data Record</translation>
    </message>
    <message>
        <source>启动数据记录</source>
        <translation>Start Record</translation>
    </message>
    <message>
        <source>保存路径选择</source>
        <translation>Folder Record...</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About Ondrel Wave Viewer</source>
        <translation>About Ondrel Wave Viewer</translation>
    </message>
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
<context>
    <name>attidute</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>record</name>
    <message>
        <source>数据记录设置</source>
        <translation>Data Record Setting</translation>
    </message>
    <message>
        <source>  请输入单次文件保存的常规采样次数</source>
        <translation>Please Insert Record Times</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Tips：</source>
        <translation>Tips：</translation>
    </message>
    <message>
        <source> 该参数用于设置打开数据记录功能后，单个文件最多记录的常规观测次数   </source>
        <translation>This parameter used to set the max record times of Obser. Analyze</translation>
    </message>
</context>
</TS>
