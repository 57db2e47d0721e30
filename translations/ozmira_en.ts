<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>天数</source>
        <translation>Day of life</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>临界日</source>
        <translation>Critical</translation>
    </message>
    <message>
        <source>生日 &apos;%1&apos; 不是日期 (yyyy.mm.dd)</source>
        <translation>the birthday &apos;%1&apos; is not a date (yyyy.mm.dd)</translation>
    </message>
    <message>
        <source>月数须是 %1 至 %2 之间的整数: &apos;%3&apos;</source>
        <translation>the months must be a whole number from %1 to %2: &apos;%3&apos;</translation>
    </message>
    <message>
        <source>起始月须写作 yyyy.mm: &apos;%1&apos;</source>
        <translation>the first month must be written yyyy.mm: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>起始月 &apos;%1&apos; 不可用: %2</source>
        <translation>the first month &apos;%1&apos; cannot be used: %2</translation>
    </message>
    <message>
        <source>未知选项 &apos;%1&apos; (ozmira --help 列出全部选项)</source>
        <translation>unknown option &apos;%1&apos; (ozmira --help lists all options)</translation>
    </message>
    <message>
        <source>生物节律曲线。不带选项时打开窗口; 给出一个文件时显示其中的人员列表。</source>
        <translation>Biorhythm charts. Without options it opens the window; given a file, it shows the person list in it.</translation>
    </message>
    <message>
        <source>列出生日为 BIRTHDAY 的人每天的节律值。</source>
        <translation>List the daily biorhythm values of a person born on BIRTHDAY.</translation>
    </message>
    <message>
        <source>把图表写入 FILE (.png, .svg 或 .pdf; PDF 即打印页), 生日在选项后给出。</source>
        <translation>Write the chart to FILE (.png, .svg or .pdf; the PDF is the printed page); the birthday follows the options.</translation>
    </message>
    <message>
        <source>起始月, 默认为本月。</source>
        <translation>The first month; this month by default.</translation>
    </message>
    <message>
        <source>以 CSV 列出数值 (UTF-8, 含表头, 全精度)。</source>
        <translation>List the values as CSV (UTF-8, with a header, in full precision).</translation>
    </message>
    <message>
        <source>图表上的姓名 (--export)。</source>
        <translation>The name on the chart (--export).</translation>
    </message>
    <message>
        <source>PNG 与 SVG 的放大倍数, 默认为 2。</source>
        <translation>The scale of PNG and SVG pictures; 2 by default.</translation>
    </message>
    <message>
        <source>--values 与 --export 只能选一个</source>
        <translation>choose either --values or --export, not both</translation>
    </message>
    <message>
        <source>多余的参数 &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--name 与 --scale 只用于 --export</source>
        <translation>--name and --scale go with --export only</translation>
    </message>
    <message>
        <source>--export 需要一个生日</source>
        <translation>--export needs a birthday</translation>
    </message>
    <message>
        <source>--csv 只用于 --values</source>
        <translation>--csv goes with --values only</translation>
    </message>
    <message>
        <source>图表文件须以 .png, .svg 或 .pdf 结尾: &apos;%1&apos;</source>
        <translation>the chart file must end in .png, .svg or .pdf: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>无法写出数值</source>
        <translation>cannot write the values</translation>
    </message>
    <message>
        <source>放大倍数须在 %1 至 %2 之间: &apos;%3&apos;</source>
        <translation>the scale must be between %1 and %2: &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 需要 --values 或 --export</source>
        <translation>%1 needs --values or --export</translation>
    </message>
    <message>
        <source>参数 &apos;%1&apos; 不是 UTF-8 文本</source>
        <translation>argument &apos;%1&apos; is not UTF-8 text</translation>
    </message>
    <message>
        <source>无法写出帮助</source>
        <translation>cannot write the help</translation>
    </message>
    <message>
        <source>无法写出版本</source>
        <translation>cannot write the version</translation>
    </message>
    <message>
        <source>%1 需要一个值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>月数, %1 至 %2, 默认为 1。</source>
        <translation>The number of months, %1 to %2; 1 by default.</translation>
    </message>
    <message>
        <source>人员列表文件, 打开窗口并显示其中的人员; 或 --export 图表的生日 (yyyy.mm.dd)。</source>
        <translation>A person list file, to open the window showing its persons; or the birthday of --export&apos;s chart (yyyy.mm.dd).</translation>
    </message>
</context>
<context>
    <name>Curves</name>
    <message>
        <source>体力</source>
        <translation>Physical</translation>
    </message>
    <message>
        <source>情绪</source>
        <translation>Emotional</translation>
    </message>
    <message>
        <source>智力</source>
        <translation>Intellectual</translation>
    </message>
    <message>
        <source>综合</source>
        <translation>Composite</translation>
    </message>
</context>
<context>
    <name>DayReadout</name>
    <message>
        <source>农历%1</source>
        <translation>Lunar %1</translation>
    </message>
    <message>
        <source>出生后第 %1 天</source>
        <translation>Day %1 of life</translation>
    </message>
    <message>
        <source>出生当天</source>
        <translation>Day of birth</translation>
    </message>
    <message>
        <source>  临界日</source>
        <translation>  critical day</translation>
    </message>
    <message>
        <source>双重临界日</source>
        <translation>Double critical day</translation>
    </message>
    <message>
        <source>三重临界日</source>
        <translation>Triple critical day</translation>
    </message>
    <message numerus="yes">
        <source>出生前 %n 天</source>
        <translation>
            <numerusform>%n day before birth</numerusform>
            <numerusform>%n days before birth</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>内存不足, 操作没有完成</source>
        <translation>Out of memory; the operation was not completed.</translation>
    </message>
</context>
<context>
    <name>PersonListFile</name>
    <message>
        <source>人员列表第 %1 行含有无法保存的字符 (换行符或控制字符), 列表未保存。</source>
        <translation>Line %1 of the person list holds characters that cannot be saved (a line break or control character); the list was not saved.</translation>
    </message>
    <message>
        <source>文件含有空字符 (NUL), 其后的内容无法显示</source>
        <translation>the file holds a NUL character; what follows it cannot be shown</translation>
    </message>
    <message>
        <source>文件含有无法识别为文字的字节</source>
        <translation>the file holds bytes that are not text</translation>
    </message>
    <message>
        <source>另一个窗口正在保存人员列表, 请稍后再关闭。</source>
        <translation>Another window is saving the person list. Please close this one again in a moment.</translation>
    </message>
    <message>
        <source>人员列表文件 &quot;%1&quot; 无法完整显示: %2</source>
        <translation>The person list file &quot;%1&quot; cannot be shown whole: %2</translation>
    </message>
</context>
<context>
    <name>TChartOutput</name>
    <message>
        <source>无法保存文件 %1: %2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>the file could not be written</translation>
    </message>
    <message>
        <source>查看日期:</source>
        <translation>Dates shown: </translation>
    </message>
    <message>
        <source>本软件由 %1 提供（%2），如有问题请写信至 %3</source>
        <translation>This program is provided by %1 (%2). For questions, please write to %3</translation>
    </message>
    <message>
        <source>缩放倍数须在 %1 与 %2 之间</source>
        <translation>The scale must be between %1 and %2</translation>
    </message>
    <message>
        <source>图片只能保存为 PNG 或 SVG 文件: %1</source>
        <translation>Pictures can only be saved as PNG or SVG files: %1</translation>
    </message>
</context>
<context>
    <name>TKeyValueEditor</name>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>生日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>不能输入换行符或其他控制字符</source>
        <translation>Line breaks and other control characters cannot be entered.</translation>
    </message>
    <message>
        <source>此格原有的制表符等控制字符已换成空格。</source>
        <translation>The tabs or other control characters this cell held are now blanks.</translation>
    </message>
</context>
<context>
    <name>TOzmiraFrame</name>
    <message>
        <source>生物节律图表</source>
        <translation>Biorhythm chart</translation>
    </message>
    <message>
        <source>生日:</source>
        <translation>Birthday: </translation>
    </message>
    <message>
        <source>生日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>姓名:</source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>月数:</source>
        <translation>Months:</translation>
    </message>
    <message>
        <source>月数</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>复制图表</source>
        <translation>Copy Chart</translation>
    </message>
    <message>
        <source>图表另存为图片(PNG, SVG)...</source>
        <translation>Save Chart as Picture (PNG, SVG)...</translation>
    </message>
    <message>
        <source>打印页另存为 PDF...</source>
        <translation>Save Printed Page as PDF...</translation>
    </message>
    <message>
        <source>数值另存为 CSV...</source>
        <translation>Save Values as CSV...</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>SVG 图形 (*.svg)</source>
        <translation>SVG drawings (*.svg)</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>CSV 表格 (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>一个人的生物节律</source>
        <translation>A person&apos;s biorhythms</translation>
    </message>
    <message>
        <source>打印 (%1)</source>
        <translation>Print (%1)</translation>
    </message>
    <message>
        <source>无名</source>
        <translation>no name</translation>
    </message>
    <message>
        <source>%1的生物节律图表, %2~%3</source>
        <translation>Biorhythm chart of %1, %2 to %3</translation>
    </message>
    <message>
        <source>%1的生物节律图表</source>
        <translation>Biorhythm chart of %1</translation>
    </message>
    <message>
        <source>左右方向键逐日查看, Home 与 End 到首末日</source>
        <translation>Left and Right arrows step through the days, Home and End go to the first and last day</translation>
    </message>
</context>
<context>
    <name>TWebBrowser</name>
    <message>
        <source>没有找到邮件程序。地址 %1 已复制到剪贴板。</source>
        <translation>No mail program was found. The address %1 has been copied to the clipboard.</translation>
    </message>
</context>
<context>
    <name>TfmLifeCircle</name>
    <message>
        <source>页面</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>生物节律曲线</source>
        <translation>Biorhythm Charts</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>查看月份</source>
        <translation>First month shown</translation>
    </message>
    <message>
        <source>显示人数</source>
        <translation>Number of charts</translation>
    </message>
    <message>
        <source>人员列表</source>
        <translation>Person List</translation>
    </message>
    <message>
        <source>人</source>
        <translation>List</translation>
    </message>
    <message>
        <source>显示的曲线</source>
        <translation>Curves shown</translation>
    </message>
    <message>
        <source>阴-阳历查询</source>
        <translation>Lunar Calendar</translation>
    </message>
    <message>
        <source>生物节律简介</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>有问题或建议就写封信吧</source>
        <translation>Questions or ideas? Write us a letter</translation>
    </message>
    <message>
        <source>人员列表有 %1 个人, 一次最多只能显示 %2 个人</source>
        <translation>The person list holds %1 persons; at most %2 can be shown at once.</translation>
    </message>
    <message>
        <source>人员列表 (%1)</source>
        <translation>Person list (%1)</translation>
    </message>
</context>
<context>
    <name>TfmPersonList</name>
    <message>
        <source>人员列表</source>
        <translation>Person List</translation>
    </message>
    <message>
        <source>文件无法读取: 列表只读, 修改不会保存</source>
        <translation>The file cannot be read: the list is read-only and changes will not be saved</translation>
    </message>
    <message>
        <source>人员列表仍无法保存, 是否放弃修改并关闭?</source>
        <translation>The person list still cannot be saved. Discard the changes and close?</translation>
    </message>
    <message>
        <source>日期有误, 请检查输入日期及日期格式(年.月.日)是否正确!</source>
        <translation>The date is wrong. Please check the date and its form (year.month.day).</translation>
    </message>
    <message>
        <source>人员列表在此期间已被另一个窗口修改; 两个窗口的修改都已保存。</source>
        <translation>Another window changed the person list while this one was open; the changes of both windows are saved.</translation>
    </message>
    <message>
        <source>查看所有人(&amp;A)</source>
        <translation>View &amp;All</translation>
    </message>
    <message>
        <source>查看当前人(&amp;C)</source>
        <translation>View &amp;Current</translation>
    </message>
    <message>
        <source>关闭(&amp;L)</source>
        <translation>C&amp;lose</translation>
    </message>
</context>
<context>
    <name>UserFolders</name>
    <message>
        <source>无法创建文件夹 &quot;%1&quot;: %2</source>
        <translation>Cannot create the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>无法写入文件夹 &quot;%1&quot;: %2</source>
        <translation>Cannot write to the folder &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>Weekdays</name>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
</context>
<context>
    <name>WindowMain</name>
    <message>
        <source>窗口需要图形会话 (X11 或 Wayland), 但无法连接显示; --values 与 --export 无需图形会话。</source>
        <translation>the window needs a graphical session (X11 or Wayland), and no display can be reached; --values and --export work without one.</translation>
    </message>
    <message>
        <source>无法打开人员列表文件 &quot;%1&quot;: 文件名不是 UTF-8 文本</source>
        <translation>Cannot open the person list file &quot;%1&quot;: its name is not UTF-8 text</translation>
    </message>
</context>
</TS>
