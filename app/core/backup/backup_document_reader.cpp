#include "core/backup/backup_document_reader.h"

#include "core/platform/json_text.h"

#include <nlohmann/detail/input/json_sax.hpp>

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr std::array<std::pair<BackupSection, const char *>, 9> kSections{{
    {BackupSection::tasks, "tasks"},
    {BackupSection::moduleItems, "moduleItems"},
    {BackupSection::attachments, "attachments"},
    {BackupSection::cabinetTags, "cabinetTags"},
    {BackupSection::taskLogs, "taskLogs"},
    {BackupSection::deletedRecords, "deletedRecords"},
    {BackupSection::folders, "folders"},
    {BackupSection::categoryRules, "categoryRules"},
    {BackupSection::dutyRoster, "dutyRoster"},
}};

// The sections every backup has (the first six).
constexpr unsigned kRequiredSections = (1u << 6) - 1;

// Hands out the bytes of another stream buffer, but never more than span bytes past the last
// mark: the parser keeps a whole token (and the document builder a whole record) in memory,
// so a token or record longer than that stops the reading instead of growing without end.
class SpanLimitedBuffer : public std::streambuf
{
public:
    SpanLimitedBuffer(std::streambuf *source, qint64 span) : m_source(source), m_span(span) {}

    void mark() { m_mark = position(); }
    bool exceeded() const { return m_exceeded; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        m_start += egptr() - eback();
        setg(nullptr, nullptr, nullptr);
        const qint64 allowed = m_mark + m_span + 1 - m_start;
        if (allowed <= 0) {
            m_exceeded = m_source->sgetc() != traits_type::eof();
            return traits_type::eof();
        }
        char *begin = m_buffer.data();
        const std::streamsize got =
            m_source->sgetn(begin, std::streamsize(std::min<qint64>(qint64(m_buffer.size()), allowed)));
        if (got <= 0)
            return traits_type::eof();
        setg(begin, begin, begin + got);
        return traits_type::to_int_type(*begin);
    }

private:
    qint64 position() const { return m_start + (gptr() - eback()); }

    std::streambuf *m_source;
    qint64 m_span;
    qint64 m_start = 0;
    qint64 m_mark = 0;
    bool m_exceeded = false;
    std::array<char, 64 * 1024> m_buffer{};
};

std::optional<BackupSection> sectionNamed(const std::string &key)
{
    for (const auto &[section, name] : kSections) {
        if (key == name)
            return section;
    }
    return std::nullopt;
}

// The SAX handler of nlohmann's parser. The document's frame (the top-level object, "data",
// its sections and "kv") is followed by depth; each record, header member and kv value is
// built on its own by nlohmann's DOM builder ("capture") and handed on when it closes; every
// other value is passed over without being built ("skip").
class DocumentSax
{
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<OrderedJson>;
    using string_t = OrderedJson::string_t;

    DocumentSax(const BackupReadCaps &caps, SpanLimitedBuffer &input, const BackupRecordVisitor &visit,
                BackupDocumentOutline &outline, BackupSections wanted)
        : m_caps(caps), m_input(input), m_visit(visit), m_outline(outline), m_wanted(wanted)
    {
    }

    bool null()
    {
        return value(Kind::scalar, [](Builder &b) { return b.null(); });
    }
    bool boolean(bool v)
    {
        return value(Kind::scalar, [v](Builder &b) { return b.boolean(v); });
    }
    bool number_integer(OrderedJson::number_integer_t v)
    {
        return value(Kind::scalar, [v](Builder &b) { return b.number_integer(v); });
    }
    bool number_unsigned(OrderedJson::number_unsigned_t v)
    {
        return value(Kind::scalar, [v](Builder &b) { return b.number_unsigned(v); });
    }
    bool number_float(OrderedJson::number_float_t v, const string_t &text)
    {
        return value(Kind::scalar, [v, &text](Builder &b) { return b.number_float(v, text); });
    }
    bool string(string_t &v)
    {
        return value(Kind::scalar, [&v](Builder &b) { return b.string(v); });
    }
    bool binary(OrderedJson::binary_t &v)
    {
        return value(Kind::scalar, [&v](Builder &b) { return b.binary(v); });
    }
    bool start_object(std::size_t length)
    {
        return value(Kind::object, [length](Builder &b) { return b.start_object(length); });
    }
    bool start_array(std::size_t length)
    {
        return value(Kind::array, [length](Builder &b) { return b.start_array(length); });
    }
    bool end_object()
    {
        return end([](Builder &b) { return b.end_object(); });
    }
    bool end_array()
    {
        return end([](Builder &b) { return b.end_array(); });
    }

    bool key(string_t &key)
    {
        if (m_capture != Capture::none)
            return !m_builder || m_builder->key(key);
        m_input.mark();
        if (m_skipBase >= 0)
            return true;
        if (m_depth == 1)
            m_key1 = key;
        else if (m_depth == 2)
            m_key2 = key;
        else if (m_depth == 3)
            m_key3 = key;
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        if (!m_failure)
            m_failure = BackupDocumentFailure::unparsable;
        return false;
    }

    std::optional<BackupDocumentFailure> failure() const { return m_failure; }

    bool dataShaped() const
    {
        return m_dataOpened && m_kvOpened && !m_badShape && (m_sectionsSeen & kRequiredSections) == kRequiredSections;
    }

private:
    enum class Kind { scalar, object, array };
    enum class Capture { none, header, kv, record };

    bool fail(BackupDocumentFailure failure)
    {
        m_failure = failure;
        return false;
    }

    // Opens a container level; false past the depth limit.
    bool open(Kind kind)
    {
        if (kind == Kind::scalar)
            return true;
        return ++m_depth <= JsonText::kMaxDepth || fail(BackupDocumentFailure::unparsable);
    }

    template<class Forward>
    bool value(Kind kind, Forward forward)
    {
        if (m_capture != Capture::none) {
            if (++m_nodes > m_caps.recordValues)
                return fail(BackupDocumentFailure::recordTooLarge);
            return open(kind) && (!m_builder || forward(*m_builder));
        }
        // Outside a record every value counts as an element and starts a new span, so the
        // bytes of a record are counted from its first token.
        m_input.mark();
        if (++m_elements > m_caps.elements)
            return fail(BackupDocumentFailure::tooManyElements);
        if (m_skipBase >= 0)
            return open(kind);
        switch (m_depth) {
        case 0:
            if (kind != Kind::object)
                return skip(kind);
            m_outline.isObject = true;
            return open(kind);
        case 1:
            if (m_key1 == "data") {
                if (kind == Kind::object && !m_dataOpened) {
                    m_dataOpened = true;
                    return open(kind);
                }
                m_badShape = true;
                return skip(kind);
            }
            return capture(Capture::header, kind, forward);
        case 2:
            if (const std::optional<BackupSection> section = sectionNamed(m_key2)) {
                const unsigned bit = 1u << unsigned(*section);
                if (kind == Kind::array && !(m_sectionsSeen & bit)) {
                    m_sectionsSeen |= bit;
                    m_section = section;
                    return open(kind);
                }
                // A later section of another shape is passed by alone; one of the six, or a
                // section met twice, leaves the document without a usable "data".
                if (!(bit & kRequiredSections) && !(m_sectionsSeen & bit)) {
                    m_sectionsSeen |= bit;
                    m_outline.misshapen |= bit;
                    return skip(kind);
                }
                m_badShape = true;
                return skip(kind);
            }
            if (m_key2 == "kv") {
                if (kind == Kind::object && !m_kvOpened) {
                    m_kvOpened = m_inKv = true;
                    return open(kind);
                }
                m_badShape = true;
            }
            return skip(kind);
        case 3:
            if (m_inKv)
                return capture(Capture::kv, kind, forward);
            if (kind == Kind::object)
                return capture(Capture::record, kind, forward);
            return skip(kind);
        default:
            return skip(kind);
        }
    }

    template<class Forward>
    bool end(Forward forward)
    {
        --m_depth;
        if (m_capture == Capture::none)
            m_input.mark();
        if (m_skipBase >= 0) {
            if (m_depth == m_skipBase)
                m_skipBase = -1;
            return true;
        }
        if (m_capture != Capture::none) {
            const bool ok = !m_builder || forward(*m_builder);
            if (m_depth == m_captureBase)
                finishCapture();
            return ok && !m_failure;
        }
        if (m_depth == 2) {
            m_section.reset();
            m_inKv = false;
        }
        return true;
    }

    bool skip(Kind kind)
    {
        if (kind == Kind::scalar)
            return true;
        m_skipBase = m_depth;
        return open(kind);
    }

    template<class Forward>
    bool capture(Capture what, Kind kind, Forward forward)
    {
        m_capture = what;
        m_nodes = 1;
        m_captured = OrderedJson();
        // A record of a section nobody asked for is followed and counted, never built.
        const bool build = what != Capture::record || (m_wanted & backupSectionBit(*m_section)) != 0;
        if (build)
            m_builder = std::make_unique<Builder>(m_captured, false);
        m_captureBase = m_depth;
        if (!open(kind) || (m_builder && !forward(*m_builder)))
            return false;
        if (kind == Kind::scalar)
            finishCapture();
        return !m_failure;
    }

    void finishCapture()
    {
        const Capture what = m_capture;
        m_capture = Capture::none;
        m_builder.reset();
        m_input.mark();
        switch (what) {
        case Capture::header:
            m_outline.header[m_key1] = std::move(m_captured);
            break;
        case Capture::kv:
            m_outline.kv.emplace_back(QString::fromStdString(m_key3), JsonText::textForm(m_captured));
            m_settingsBytes +=
                kEntryOverhead + 2 * (m_outline.kv.back().first.size() + m_outline.kv.back().second.size());
            if (m_settingsBytes > m_caps.settingsBytes) {
                m_outline.kv.clear();
                m_failure = BackupDocumentFailure::settingsTooLarge;
            }
            break;
        case Capture::record:
            if (m_wanted & backupSectionBit(*m_section))
                m_visit(*m_section, m_captured);
            break;
        case Capture::none:
            break;
        }
        m_captured = OrderedJson();
    }

    const BackupReadCaps m_caps;
    SpanLimitedBuffer &m_input;
    const BackupRecordVisitor &m_visit;
    BackupDocumentOutline &m_outline;
    const BackupSections m_wanted;

    int m_depth = 0;
    std::string m_key1, m_key2, m_key3;
    bool m_dataOpened = false;
    bool m_kvOpened = false;
    bool m_inKv = false;
    bool m_badShape = false;
    unsigned m_sectionsSeen = 0;
    std::optional<BackupSection> m_section;

    int m_skipBase = -1;
    Capture m_capture = Capture::none;
    int m_captureBase = 0;
    qint64 m_nodes = 0;
    qint64 m_elements = 0;
    qint64 m_settingsBytes = 0;
    static constexpr qint64 kEntryOverhead = 64;
    OrderedJson m_captured;
    std::unique_ptr<Builder> m_builder;

    std::optional<BackupDocumentFailure> m_failure;
};

}  // namespace

QString sectionKey(BackupSection section)
{
    for (const auto &[value, name] : kSections) {
        if (value == section)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<BackupDocumentFailure> readBackupDocument(std::istream &in, const BackupReadCaps &caps,
                                                        const BackupRecordVisitor &visit,
                                                        BackupDocumentOutline &outline, BackupSections wanted)
{
    SpanLimitedBuffer limited(in.rdbuf(), caps.recordBytes);
    std::istream input(&limited);
    DocumentSax sax(caps, limited, visit, outline, wanted);
    if (!OrderedJson::sax_parse(input, &sax)) {
        if (limited.exceeded())
            return BackupDocumentFailure::recordTooLarge;
        return sax.failure().value_or(BackupDocumentFailure::unparsable);
    }
    outline.dataShaped = sax.dataShaped();
    return std::nullopt;
}
