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
        <translation>Baud Rate</translation>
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
        <translation>   Features Of Latest Obser. Analyze</translation>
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
        <translation>Period/s</translation>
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
<context>
    <name>AnalysisMenu</name>
    <message>
        <source>分析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>波浪统计</source>
        <translation>Wave Statistics</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>全部数据…</source>
        <translation>Whole Series…</translation>
    </message>
    <message>
        <source>图中显示的范围…</source>
        <translation>Range the Plots Show…</translation>
    </message>
    <message>
        <source>测站…</source>
        <translation>Station…</translation>
    </message>
    <message>
        <source>保存图像</source>
        <translation>Save Plot Image</translation>
    </message>
    <message>
        <source>上图…</source>
        <translation>Upper Plot…</translation>
    </message>
    <message>
        <source>下图…</source>
        <translation>Lower Plot…</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export Data</translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
</context>
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>波浪统计</source>
        <translation>Wave Statistics</translation>
    </message>
    <message>
        <source>范围</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>最近 1024 秒</source>
        <translation>Last 1024 s</translation>
    </message>
    <message>
        <source>全部数据</source>
        <translation>Whole series</translation>
    </message>
    <message>
        <source>上图显示的范围</source>
        <translation>Range shown on the upper plot</translation>
    </message>
    <message>
        <source>保存表格…</source>
        <translation>Save Table…</translation>
    </message>
    <message>
        <source>保存谱数据…</source>
        <translation>Save Spectrum…</translation>
    </message>
    <message>
        <source>保存谱图…</source>
        <translation>Save Spectrum Image…</translation>
    </message>
    <message>
        <source>本机分析</source>
        <translation>Analysis on the PC</translation>
    </message>
    <message>
        <source>传感器上次观测结果</source>
        <translation>Sensor&apos;s Last Observation</translation>
    </message>
    <message>
        <source>数据不足</source>
        <translation>not enough data</translation>
    </message>
    <message>
        <source>没有数据</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>没有 128 秒以上的无间断数据</source>
        <translation>no gap-free stretch of 128 s or more</translation>
    </message>
    <message>
        <source>海面没有起伏</source>
        <translation>the surface does not move</translation>
    </message>
    <message>
        <source>波数少于 10 个</source>
        <translation>fewer than 10 waves</translation>
    </message>
    <message>
        <source>数值超出范围</source>
        <translation>values out of range</translation>
    </message>
    <message>
        <source>%1 秒 / 共 %2 秒</source>
        <translation>%1 s of %2 s</translation>
    </message>
    <message>
        <source>所用数据</source>
        <translation>Data used</translation>
    </message>
    <message>
        <source>无间断段数</source>
        <translation>Gap-free stretches</translation>
    </message>
    <message>
        <source>补点数</source>
        <translation>Samples filled in</translation>
    </message>
    <message>
        <source>有效波高 Hm0</source>
        <translation>Significant height Hm0</translation>
    </message>
    <message>
        <source>谱峰周期 Tp</source>
        <translation>Peak period Tp</translation>
    </message>
    <message>
        <source>平均周期 Tm01</source>
        <translation>Mean period Tm01</translation>
    </message>
    <message>
        <source>跨零周期 Tm02</source>
        <translation>Zero-crossing period Tm02</translation>
    </message>
    <message>
        <source>能量周期 Tm-10</source>
        <translation>Energy period Tm-10</translation>
    </message>
    <message>
        <source>零阶矩 m0</source>
        <translation>Zeroth moment m0</translation>
    </message>
    <message>
        <source>频率范围</source>
        <translation>Frequency range</translation>
    </message>
    <message>
        <source>自由度</source>
        <translation>Degrees of freedom</translation>
    </message>
    <message>
        <source>波数</source>
        <translation>Number of waves</translation>
    </message>
    <message>
        <source>最大波高 Hmax</source>
        <translation>Highest wave Hmax</translation>
    </message>
    <message>
        <source>最大波周期 THmax</source>
        <translation>Its period THmax</translation>
    </message>
    <message>
        <source>1/10大波波高 H1/10</source>
        <translation>Highest tenth H1/10</translation>
    </message>
    <message>
        <source>1/10大波周期 T1/10</source>
        <translation>Their period T1/10</translation>
    </message>
    <message>
        <source>1/3大波波高 H1/3</source>
        <translation>Highest third H1/3</translation>
    </message>
    <message>
        <source>1/3大波周期 T1/3</source>
        <translation>Their period T1/3</translation>
    </message>
    <message>
        <source>平均波高 Hmean</source>
        <translation>Mean height Hmean</translation>
    </message>
    <message>
        <source>平均周期 Tz</source>
        <translation>Mean period Tz</translation>
    </message>
    <message>
        <source>最大波高 Hmax (m)</source>
        <translation>Highest wave Hmax (m)</translation>
    </message>
    <message>
        <source>最大波周期 Tmax (s)</source>
        <translation>Its period Tmax (s)</translation>
    </message>
    <message>
        <source>1/3大波波高 H1/3 (m)</source>
        <translation>Highest third H1/3 (m)</translation>
    </message>
    <message>
        <source>1/3大波周期 T1/3 (s)</source>
        <translation>Their period T1/3 (s)</translation>
    </message>
    <message>
        <source>1/10大波波高 H1/10 (m)</source>
        <translation>Highest tenth H1/10 (m)</translation>
    </message>
    <message>
        <source>1/10大波周期 T1/10 (s)</source>
        <translation>Their period T1/10 (s)</translation>
    </message>
    <message>
        <source>平均波高 Hmean (m)</source>
        <translation>Mean height Hmean (m)</translation>
    </message>
    <message>
        <source>平均周期 Tmean (s)</source>
        <translation>Mean period Tmean (s)</translation>
    </message>
    <message>
        <source>主波向</source>
        <translation>Main heading</translation>
    </message>
    <message>
        <source>实时数据</source>
        <translation>Live data</translation>
    </message>
    <message>
        <source>记录文件</source>
        <translation>Record file</translation>
    </message>
    <message>
        <source>无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>频率 (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>谱密度 (m²/Hz)</source>
        <translation>Density (m²/Hz)</translation>
    </message>
    <message>
        <source>保存表格</source>
        <translation>Save Table</translation>
    </message>
    <message>
        <source>保存谱数据</source>
        <translation>Save Spectrum</translation>
    </message>
    <message>
        <source>保存谱图</source>
        <translation>Save Spectrum Image</translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
</context>
<context>
    <name>FieldMenu</name>
    <message>
        <source>捕获线路数据…</source>
        <translation>Capture Line…</translation>
    </message>
    <message>
        <source>自动重新连接</source>
        <translation>Reconnect Automatically</translation>
    </message>
</context>
</TS>
