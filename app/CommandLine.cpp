#include "app/CommandLine.h"

#include "app/WindowModule.h"
#include "common/CurveNames.h"
#include "common/ProductInfo.h"
#include "common/SaveFile.h"
#include "common/ShownText.h"
#include "core/Biorhythm.h"
#include "core/DateRules.h"
#include "core/ExportScale.h"
#include "core/OzmiraError.h"
#include "translations/InterfaceLanguage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kUsageError = 2;
constexpr int kLeastMonths = 1;
constexpr int kMostMonths = kMostChartMonths;

// The toolkit's own options, which go on to the window: those that take a
// value, and those that do not. The toolkit reads them with one dash or two.
const std::set<QString> kToolkitOptionsWithValue{
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("title"),           QStringLiteral("name"),
    QStringLiteral("visual"),          QStringLiteral("ncols"),
    QStringLiteral("fontengine")};
// The only ones the toolkit also reads written as "-option=value".
const std::set<QString> kToolkitJoinedValues{QStringLiteral("style"), QStringLiteral("stylesheet")};
const std::set<QString> kToolkitFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                      QStringLiteral("sync"),    QStringLiteral("cmap")};
// The program's own options, always with two dashes: the actions, and those
// that only shape an action.
const std::set<QString> kOwnActions{QStringLiteral("values"), QStringLiteral("export"), QStringLiteral("help"),
                                    QStringLiteral("help-all"), QStringLiteral("version")};
const std::set<QString> kOwnShortActions{QStringLiteral("-h"), QStringLiteral("-v")};
const std::set<QString> kOwnModifiers{QStringLiteral("from"), QStringLiteral("months"), QStringLiteral("csv"),
                                      QStringLiteral("name"), QStringLiteral("scale")};
const std::set<QString> kOwnOptionsWithValue{QStringLiteral("values"), QStringLiteral("export"),
                                             QStringLiteral("from"),   QStringLiteral("months"),
                                             QStringLiteral("name"),   QStringLiteral("scale")};

// Writes all of bytes, or says it could not.
bool Print(FILE* stream, const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream)
        == static_cast<std::size_t>(bytes.size())
        && std::fflush(stream) == 0;
}

bool Print(FILE* stream, const QString& text) { return Print(stream, text.toUtf8()); }

// The name of an option without its dashes and any "=value".
QString OptionName(const QString& argument)
{
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
}

// The command line's texts, in the interface language.
struct TCommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Columns a text takes on a terminal: two for each wide (East Asian)
// character, one for any other.
int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
                || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
                || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000
            ? 2
            : 1;
    return width;
}

std::string PaddedRight(const QString& text, int width)
{
    return text.toStdString() + std::string(static_cast<std::size_t>(std::max(0, width - DisplayWidth(text))), ' ');
}

std::string PaddedLeft(const QString& text, int width)
{
    return std::string(static_cast<std::size_t>(std::max(0, width - DisplayWidth(text))), ' ') + text.toStdString();
}

// The values as a table for a terminal, columns aligned whatever the
// language of the names. Written byte by byte: a script may ask for
// thousands of days, and the process should cost little more than starting.
std::string ValuesTable(TDateTime birthday, TDateTime start, TDateTime last)
{
    constexpr int kNumberWidth = 7; // a value's cell: "  -100%"
    std::array<std::string, 7> weekdays;
    int weekdayWidth = 0;
    for (int d = 0; d < 7; ++d)
        weekdayWidth = std::max(weekdayWidth, DisplayWidth(WeekdayTitle(d)));
    for (int d = 0; d < 7; ++d)
        weekdays[static_cast<std::size_t>(d)] = PaddedRight(WeekdayTitle(d), weekdayWidth);
    const QString dayTitle = TCommandLine::tr("天数");
    const int dayWidth = std::max(kNumberWidth, DisplayWidth(dayTitle) + 1);
    std::array<int, kCurveCount> curveWidths{};
    std::string table = PaddedRight(TCommandLine::tr("日期"), 12)
        + PaddedRight(TCommandLine::tr("星期"), weekdayWidth + 2) + PaddedLeft(dayTitle, dayWidth);
    for (int c = 0; c < kCurveCount; ++c) {
        curveWidths[static_cast<std::size_t>(c)] = std::max(kNumberWidth, DisplayWidth(CurveTitle(c)) + 1);
        table += PaddedLeft(CurveTitle(c), curveWidths[static_cast<std::size_t>(c)]);
    }
    table += "  " + TCommandLine::tr("临界日").toStdString() + '\n';
    std::array<std::string, 3> criticalNames;
    for (int c = 0; c < 3; ++c)
        criticalNames[static_cast<std::size_t>(c)] = CurveTitle(c).toStdString();

    if (last >= start)
        table.reserve(table.size() + static_cast<std::size_t>(last - start + 1) * 72);
    char cell[64];
    // Days counted whole: a date is a whole number of days.
    const auto dayCount = static_cast<std::int64_t>(std::floor(last - start));
    for (std::int64_t n = 0; n <= dayCount; ++n) {
        const TDateTime day = start + static_cast<double>(n);
        const TDayValues v = DayValues(birthday, day);
        const TDateParts date = SplitDate(day);
        table += FormatDateParts(kDateSettings.shortDateFormat, date);
        table += "  ";
        table += weekdays[static_cast<std::size_t>(DayOfWeek(day))];
        std::snprintf(cell, sizeof cell, "  %*lld", dayWidth, static_cast<long long>(v.age));
        table += cell;
        for (int c = 0; c < kCurveCount; ++c) {
            const std::string percent = SignedPercent(v.values[static_cast<std::size_t>(c)]);
            table.append(static_cast<std::size_t>(
                             std::max(0, curveWidths[static_cast<std::size_t>(c)] - static_cast<int>(percent.size()))),
                         ' ');
            table += percent;
        }
        const char* separator = "  ";
        for (int c = 0; c < 3; ++c)
            if (v.critical[c]) {
                table += separator;
                table += criticalNames[static_cast<std::size_t>(c)];
                separator = " ";
            }
        table += '\n';
    }
    return table;
}

// The options of --values and --export, and the help that lists them.
void AddOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        TCommandLine::tr("生物节律曲线。不带选项时打开窗口; 给出一个文件时显示其中的人员列表。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("values"), TCommandLine::tr("列出生日为 BIRTHDAY 的人每天的节律值。"),
         QStringLiteral("BIRTHDAY")},
        {QStringLiteral("export"),
         TCommandLine::tr("把图表写入 FILE (.png, .svg 或 .pdf; PDF 即打印页), 生日在选项后给出。"),
         QStringLiteral("FILE")},
        {QStringLiteral("from"), TCommandLine::tr("起始月, 默认为本月。"), QStringLiteral("yyyy.mm")},
        {QStringLiteral("months"), TCommandLine::tr("月数, %1 至 %2, 默认为 1。").arg(kLeastMonths).arg(kMostMonths),
         QStringLiteral("N")},
        {QStringLiteral("csv"), TCommandLine::tr("以 CSV 列出数值 (UTF-8, 含表头, 全精度)。")},
        {QStringLiteral("name"), TCommandLine::tr("图表上的姓名 (--export)。"), QStringLiteral("NAME")},
        {QStringLiteral("scale"), TCommandLine::tr("PNG 与 SVG 的放大倍数, 默认为 2。"), QStringLiteral("F")},
    });
    // One argument, two meanings: a person list file for the window, or the
    // birthday of --export's chart.
    parser.addPositionalArgument(
        QStringLiteral("FILE | BIRTHDAY"),
        TCommandLine::tr("人员列表文件, 打开窗口并显示其中的人员; 或 --export 图表的生日 (yyyy.mm.dd)。"),
        QStringLiteral("[FILE | BIRTHDAY]"));
}

bool IsDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The birthday, first month and months of --values and --export, read by
// the program's own date rules; an error text when they do not read.
QString ReadRange(const QCommandLineParser& parser, const QString& birthdayText, TCommandRequest& request)
{
    const std::optional<TDateTime> birthday = ParseDate(birthdayText.toStdString());
    if (!birthday)
        return TCommandLine::tr("生日 '%1' 不是日期 (yyyy.mm.dd)").arg(ShownText(birthdayText));
    request.birthday = *birthday;
    request.viewMonth = parser.isSet(QStringLiteral("from"))
        ? parser.value(QStringLiteral("from"))
        : QString::fromStdString(FormatDate(kMonthFormat, CurrentDate()));
    if (parser.isSet(QStringLiteral("months"))) {
        const QString months = parser.value(QStringLiteral("months"));
        bool ok = IsDigits(months);
        request.months = ok ? months.toInt(&ok) : 0;
        if (!ok || request.months < kLeastMonths || request.months > kMostMonths)
            return TCommandLine::tr("月数须是 %1 至 %2 之间的整数: '%3'")
                .arg(kLeastMonths)
                .arg(kMostMonths)
                .arg(ShownText(parser.value(QStringLiteral("months"))));
    }
    // Only the form the help names: the window's looser reading of a month
    // would take "2020x01" or " 202.01" without a word.
    if (request.viewMonth.size() != 7 || !IsDigits(request.viewMonth.first(4))
        || request.viewMonth[4] != QLatin1Char('.') || !IsDigits(request.viewMonth.sliced(5)))
        return TCommandLine::tr("起始月须写作 yyyy.mm: '%1'").arg(ShownText(request.viewMonth));
    try {
        request.range = ComputeChartRange(request.viewMonth.toStdString(), request.months);
    } catch (const TOzmiraError& error) {
        return TCommandLine::tr("起始月 '%1' 不可用: %2")
            .arg(ShownText(request.viewMonth), ShownText(QString::fromUtf8(error.what())));
    }
    return {};
}

TCommandRequest UsageError(const QString& message)
{
    TCommandRequest request;
    request.action = TCommandAction::UsageError;
    request.usageError = message;
    return request;
}

// The options and their values after an action, by the parser that also
// writes the help.
TCommandRequest ParseAction(const QStringList& arguments)
{
    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(arguments))
        return UsageError(ShownText(parser.errorText()));
    TCommandRequest request;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        request.action = TCommandAction::Help;
        return request;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        request.action = TCommandAction::Version;
        return request;
    }

    const bool values = parser.isSet(QStringLiteral("values"));
    if (values && parser.isSet(QStringLiteral("export")))
        return UsageError(TCommandLine::tr("--values 与 --export 只能选一个"));
    const QStringList positional = parser.positionalArguments();
    if (values) {
        if (!positional.isEmpty())
            return UsageError(TCommandLine::tr("多余的参数 '%1'").arg(ShownText(positional.front())));
        if (parser.isSet(QStringLiteral("name")) || parser.isSet(QStringLiteral("scale")))
            return UsageError(TCommandLine::tr("--name 与 --scale 只用于 --export"));
        if (const QString error = ReadRange(parser, parser.value(QStringLiteral("values")), request); !error.isEmpty())
            return UsageError(error);
        request.action = TCommandAction::Values;
        request.csv = parser.isSet(QStringLiteral("csv"));
        return request;
    }

    if (positional.size() != 1)
        return UsageError(positional.isEmpty() ? TCommandLine::tr("--export 需要一个生日")
                                               : TCommandLine::tr("多余的参数 '%1'").arg(ShownText(positional[1])));
    if (parser.isSet(QStringLiteral("csv")))
        return UsageError(TCommandLine::tr("--csv 只用于 --values"));
    request.exportPath = parser.value(QStringLiteral("export"));
    const QString suffix = FileSuffix(request.exportPath);
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        return UsageError(
            TCommandLine::tr("图表文件须以 .png, .svg 或 .pdf 结尾: '%1'").arg(ShownText(request.exportPath)));
    if (parser.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        request.scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || !(request.scale >= kLeastExportScale && request.scale <= kMostExportScale))
            return UsageError(TCommandLine::tr("放大倍数须在 %1 至 %2 之间: '%3'")
                                  .arg(kLeastExportScale)
                                  .arg(kMostExportScale)
                                  .arg(ShownText(parser.value(QStringLiteral("scale")))));
    }
    if (const QString error = ReadRange(parser, positional.front(), request); !error.isEmpty())
        return UsageError(error);
    request.name = parser.value(QStringLiteral("name"));
    request.action = TCommandAction::Export;
    return request;
}

bool g_outputClosed = false;

// A standard stream the caller closed would be taken by the next file the
// process opens (one of the toolkit's), and what is written to it would go
// there: each is held open on /dev/null, and standard output, when closed,
// counts as one that cannot be written.
void HoldStandardStreams()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        g_outputClosed = g_outputClosed || stream == STDOUT_FILENO;
        // The lowest free descriptor: the one closed.
        ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

// Writes bytes to standard output, or says it could not.
int WriteOut(const QByteArray& bytes, const QString& failure)
{
    if (g_outputClosed)
        errno = EBADF;
    else if (Print(stdout, bytes))
        return 0;
    const int error = errno;
    Print(stderr, QStringLiteral("ozmira: %1: %2\n").arg(failure, QString::fromLocal8Bit(std::strerror(error))));
    return 1;
}

} // namespace

TCommandRequest ParseCommandLine(const QList<QByteArray>& arguments)
{
    // Sorted before any parser looks: the window takes the toolkit's options
    // and a file name, an action everything else. An option's value is
    // never taken for an option, and nothing after "--" is an option.
    TCommandRequest window;
    window.toolkitArguments << arguments.value(0);
    bool ownAction = false;
    QByteArray unknown;
    QString lonelyModifier;
    QStringList texts{QString::fromUtf8(arguments.value(0))};
    QByteArray toolkitWithoutValue;
    // "--" ends the options even where a value was due.
    const auto takeValue = [&](qsizetype& i, bool intoToolkit) {
        if (i + 1 >= arguments.size() || arguments[i + 1] == "--")
            return false;
        ++i;
        texts << QString::fromUtf8(arguments[i]);
        if (intoToolkit)
            window.toolkitArguments << arguments[i];
        return true;
    };
    qsizetype i = 1;
    for (; i < arguments.size(); ++i) {
        const QByteArray& bytes = arguments[i];
        const QString argument = QString::fromUtf8(bytes);
        texts << argument;
        if (argument == QLatin1String("--")) {
            ++i;
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            if (!window.file)
                window.file = bytes;
            continue;
        }
        const bool twoDashes = argument.startsWith(QLatin1String("--"));
        const QString name = OptionName(argument);
        const bool joinedValue = argument.contains(QLatin1Char('='));
        if ((twoDashes && kOwnActions.count(name)) || (!twoDashes && kOwnShortActions.count(argument))) {
            ownAction = true;
            if (twoDashes && kOwnOptionsWithValue.count(name) && !joinedValue)
                takeValue(i, false);
        } else if (twoDashes && kOwnModifiers.count(name)) {
            if (lonelyModifier.isEmpty())
                lonelyModifier = QStringLiteral("--") + name;
            if (kOwnOptionsWithValue.count(name) && !joinedValue)
                takeValue(i, false);
        } else if (kToolkitOptionsWithValue.count(name) && (!joinedValue || kToolkitJoinedValues.count(name))) {
            // The toolkit would read a value that looks like an option as
            // one: such a value, like none, is refused.
            const bool valueLooksLikeAnOption = i + 1 < arguments.size() && arguments[i + 1].startsWith('-')
                && arguments[i + 1] != "-" && arguments[i + 1] != "--";
            if (!joinedValue && (valueLooksLikeAnOption || !takeValue(i, false))) {
                if (toolkitWithoutValue.isEmpty())
                    toolkitWithoutValue = bytes;
                continue;
            }
            window.toolkitArguments << bytes;
            if (!joinedValue)
                window.toolkitArguments << arguments[i];
        } else if (kToolkitFlags.count(name) && !joinedValue) {
            window.toolkitArguments << bytes;
        } else if (unknown.isEmpty()) {
            unknown = bytes;
        }
    }
    for (; i < arguments.size(); ++i) {
        texts << QString::fromUtf8(arguments[i]);
        if (!window.file)
            window.file = arguments[i];
    }

    if (!ownAction) {
        if (!unknown.isEmpty())
            return UsageError(TCommandLine::tr("未知选项 '%1' (ozmira --help 列出全部选项)").arg(ShownBytes(unknown)));
        if (!lonelyModifier.isEmpty())
            return UsageError(TCommandLine::tr("%1 需要 --values 或 --export").arg(lonelyModifier));
        if (!toolkitWithoutValue.isEmpty())
            return UsageError(TCommandLine::tr("%1 需要一个值").arg(ShownBytes(toolkitWithoutValue)));
        // The file's name may be no text here (made on another system): the
        // window says so, in the window.
        return window;
    }
    for (qsizetype a = 1; a < arguments.size(); ++a)
        if (!IsText(arguments[a]))
            return UsageError(TCommandLine::tr("参数 '%1' 不是 UTF-8 文本").arg(ShownBytes(arguments[a])));
    return ParseAction(texts);
}

std::optional<int> RunCommandLine(int argc, char* argv[], TCommandRequest& window)
{
    HoldStandardStreams();
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    // Read once without the interface language, for a fast start of the
    // window; again in it when there is something to say.
    TCommandRequest request = ParseCommandLine(arguments);
    if (request.action == TCommandAction::Window) {
        window = std::move(request);
        return std::nullopt;
    }
    // The program's name only: the toolkit reads options of its own, and
    // none of these are meant for it.
    int applicationArgc = 1;
    std::optional<QCoreApplication> application(std::in_place, applicationArgc, argv);
    InstallInterfaceLanguage();
    QCoreApplication::setApplicationName(ProductInfo::kProductName);
    QCoreApplication::setApplicationVersion(ProductInfo::kVersion);
    request = ParseCommandLine(arguments);

    switch (request.action) {
    case TCommandAction::Window: // not reached: the first reading said so
    case TCommandAction::UsageError:
        Print(stderr, QStringLiteral("ozmira: %1\n").arg(request.usageError));
        return kUsageError;
    case TCommandAction::Help: {
        QCommandLineParser parser;
        AddOptions(parser);
        return WriteOut(parser.helpText().toUtf8(), TCommandLine::tr("无法写出帮助"));
    }
    case TCommandAction::Version:
        return WriteOut(QStringLiteral("%1 %2\n").arg(ProductInfo::kProductName, ProductInfo::kVersion).toUtf8(),
                        TCommandLine::tr("无法写出版本"));
    case TCommandAction::Values: {
        const std::string bytes = request.csv ? ValuesCsv(request.birthday, request.range.start, request.range.last)
                                              : ValuesTable(request.birthday, request.range.start, request.range.last);
        return WriteOut(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
                        TCommandLine::tr("无法写出数值"));
    }
    case TCommandAction::Export:
        break;
    }
    const TWindowModule* module = LoadWindowModule();
    if (!module)
        return 1;
    const QByteArray name = request.name.toUtf8();
    const QByteArray file = request.exportPath.toUtf8();
    const QByteArray viewMonth = request.viewMonth.toUtf8();
    application.reset();
    return module->exportChart({argv[0], file.constData(), name.constData(), request.scale, request.birthday,
                                viewMonth.constData(), request.months});
}
