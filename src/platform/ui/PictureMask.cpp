/*
 * Turns a picture mask into an automaton and runs typed text through it. Setting a mask parses it
 * into a tree of nodes, compiles the tree into states joined by edges, and keeps the result only
 * when both steps succeed; without a result, text passes unchanged as complete. Checking walks the
 * text one character at a time with the set of states the mask could be in, building the corrected
 * text as it goes, so ambiguous masks need no backtracking. Validation is a check whose verdict is
 * translated for Qt, with the cursor moved to suit. Checking only reads the compiled states, which
 * stay fixed until the next mask is set.
 */
#include "platform/ui/PictureMask.h"

#include <optional>
#include <vector>

namespace ui {

namespace {

enum class Kind { Digit, Letter, Any, Literal };
// Applies to letters and other characters read from the text; a literal is always shown as the
// mask spells it.
enum class CaseChange { Keep, Upper, Lower };

// The mask read into a tree; compiled into an automaton afterwards, once per
// copy a repetition asks for.
struct Node {
    enum Type { Char, Sequence, Alternatives, Optional, Repeat } type = Sequence;
    Kind kind = Kind::Literal;
    CaseChange change = CaseChange::Keep;
    QChar literal;
    int count = -1; // Repeat: -1 for any number
    std::vector<Node> children;
};

// Bounds two things: the count written after '*', and the literals filled in ahead of one typed
// character.
constexpr int MaxRepeat = 255;
// Nested counts multiply: "*200*200#" asks for 40000 copies of '#', each taking two states, so a
// short mask could otherwise use a great deal of memory.
constexpr size_t MaxStates = 20000;

// A recursive descent parser with one method per grammar level. Once m_failed is set the loops
// wind down and the partly built tree is thrown away, so nodes returned after a failure need not
// be meaningful. It refers to the caller's string, which must outlive it.
class Parser {
public:
    explicit Parser(const QString &mask) : m_mask(mask) {}

    std::optional<Node> parse()
    {
        Node root = sequence(false);
        // A closing bracket without its opening one ends the outermost sequence early, so leftover
        // characters mean that the mask cannot be read.
        if (m_failed || m_pos != m_mask.size())
            return std::nullopt;
        return root;
    }

private:
    bool atEnd() const { return m_pos >= m_mask.size(); }

    Node sequence(bool inBraces)
    {
        Node seq;
        seq.type = Node::Sequence;
        while (!atEnd() && !m_failed) {
            const QChar c = m_mask[m_pos];
            // The closing character is left unread for the caller, which has to check it. A comma
            // separates only directly inside braces: in "{a[,],b}" the one within the square
            // brackets is a literal, because an optional part calls this with inBraces false.
            if (c == u']' || c == u'}' || (inBraces && c == u','))
                break;
            seq.children.push_back(item());
        }
        return seq;
    }

    Node item()
    {
        Node node;
        if (atEnd()) {
            m_failed = true;
            return node;
        }
        const QChar c = m_mask[m_pos++];
        node.type = Node::Char;
        switch (c.unicode()) {
        case u'#': node.kind = Kind::Digit; return node;
        case u'?': node.kind = Kind::Letter; return node;
        case u'&': node.kind = Kind::Letter; node.change = CaseChange::Upper; return node;
        case u'~': node.kind = Kind::Letter; node.change = CaseChange::Lower; return node;
        case u'@': node.kind = Kind::Any; return node;
        case u'!': node.kind = Kind::Any; node.change = CaseChange::Upper; return node;
        case u';':
            if (atEnd()) {
                m_failed = true;
                return node;
            }
            node.literal = m_mask[m_pos++];
            return node;
        case u'*': {
            node.type = Node::Repeat;
            qsizetype digits = 0;
            // Stopping after four digits keeps the count below 10000, so it cannot overflow before
            // the limit is tested. Digits straight after '*' are taken as the count, so a repeated
            // literal digit needs the semicolon: "*3;5" stands for "555".
            while (!atEnd() && m_mask[m_pos].isDigit() && digits < 4) {
                node.count = (node.count < 0 ? 0 : node.count * 10) + m_mask[m_pos].digitValue();
                ++m_pos;
                ++digits;
            }
            // A repetition must have an item to repeat. A comma is refused here outside braces
            // too; a literal one is written as in "*3;,".
            if (node.count > MaxRepeat || atEnd() || isCloser(m_mask[m_pos])) {
                m_failed = true;
                return node;
            }
            node.children.push_back(item());
            return node;
        }
        case u'[': {
            node.type = Node::Optional;
            node.children.push_back(sequence(false));
            if (atEnd() || m_mask[m_pos] != u']')
                m_failed = true;
            else
                ++m_pos;
            return node;
        }
        case u'{': {
            node.type = Node::Alternatives;
            for (;;) {
                node.children.push_back(sequence(true));
                if (m_failed || atEnd()) {
                    m_failed = true;
                    return node;
                }
                if (m_mask[m_pos++] == u'}')
                    return node;
            }
        }
        case u']':
        case u'}':
            m_failed = true;
            return node;
        default:
            node.literal = c;
            return node;
        }
    }

    static bool isCloser(QChar c) { return c == u']' || c == u'}' || c == u','; }

    const QString &m_mask;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

} // namespace

// A nondeterministic automaton; states are indexes into one vector, so they stay usable when it
// grows. Each node compiles to a fragment with one start and one end, joined by empty moves. "*2#"
// gives the sequence state 0, the repeat state 1 and the digit edges 2 to 3 and 4 to 5, linked
// 0-1-2 and 3-4; 0 is the start and 5 accepts.
struct PictureMask::Program {
    struct Edge {
        Kind kind;
        CaseChange change;
        QChar literal;
        int target;
    };
    struct State {
        std::vector<Edge> edges;
        std::vector<int> empty; // moves that read nothing
    };
    struct Fragment {
        int start;
        int end;
    };
    using StateSet = std::vector<int>; // in order of preference

    std::vector<State> states;
    int start = 0;
    int accept = 0;
    bool tooLarge = false;

    int newState()
    {
        // The state is still added past the limit, so the indexes held by callers remain valid
        // while the recursion unwinds. From then on compile() returns state 0, which exists by
        // that time, and setMask() drops the whole program.
        if (states.size() >= MaxStates)
            tooLarge = true;
        states.emplace_back();
        return int(states.size()) - 1;
    }

    Fragment compile(const Node &node)
    {
        if (tooLarge)
            return {0, 0};
        switch (node.type) {
        case Node::Char: {
            const int s = newState();
            const int e = newState();
            states[size_t(s)].edges.push_back({node.kind, node.change, node.literal, e});
            return {s, e};
        }
        case Node::Sequence: {
            const int s = newState();
            int end = s;
            for (const Node &child : node.children) {
                const Fragment f = compile(child);
                states[size_t(end)].empty.push_back(f.start);
                end = f.end;
            }
            return {s, end};
        }
        case Node::Alternatives: {
            const int s = newState();
            const int e = newState();
            for (const Node &child : node.children) {
                const Fragment f = compile(child);
                states[size_t(s)].empty.push_back(f.start);
                states[size_t(f.end)].empty.push_back(e);
            }
            return {s, e};
        }
        case Node::Optional: {
            const int s = newState();
            const int e = newState();
            const Fragment f = compile(node.children.front());
            // The order of these two moves matters: entering the optional part comes before
            // skipping it, so its reading is preferred when both fit.
            states[size_t(s)].empty.push_back(f.start);
            states[size_t(s)].empty.push_back(e);
            states[size_t(f.end)].empty.push_back(e);
            return {s, e};
        }
        case Node::Repeat: {
            const int s = newState();
            if (node.count < 0) {
                const int e = newState();
                const Fragment f = compile(node.children.front());
                states[size_t(s)].empty.push_back(f.start);
                states[size_t(s)].empty.push_back(e);
                // Looping back to the start offers another round or the way out after each one.
                states[size_t(f.end)].empty.push_back(s);
                return {s, e};
            }
            int end = s;
            // The child is compiled anew for each round, since the states themselves do the
            // counting. A count of zero leaves start and end the same, which reads nothing.
            for (int k = 0; k < node.count && !tooLarge; ++k) {
                const Fragment f = compile(node.children.front());
                states[size_t(end)].empty.push_back(f.start);
                end = f.end;
            }
            return {s, end};
        }
        }
        return {0, 0};
    }

    // Adds every state reachable through empty moves. Pushing in reverse makes the first move pop
    // first, and `seen` both removes duplicates and ends the cycles that a mask such as "*[#]"
    // creates.
    StateSet closure(const StateSet &from) const
    {
        StateSet out;
        std::vector<char> seen(states.size(), 0);
        // Depth first keeps the mask's own order as the order of preference.
        std::vector<int> stack(from.rbegin(), from.rend());
        while (!stack.empty()) {
            const int s = stack.back();
            stack.pop_back();
            if (seen[size_t(s)])
                continue;
            seen[size_t(s)] = 1;
            out.push_back(s);
            const auto &empty = states[size_t(s)].empty;
            for (auto it = empty.rbegin(); it != empty.rend(); ++it)
                stack.push_back(*it);
        }
        return out;
    }

    static std::optional<QChar> read(const Edge &edge, QChar c)
    {
        bool fits = false;
        switch (edge.kind) {
        case Kind::Digit: fits = c >= u'0' && c <= u'9'; break;
        case Kind::Letter: fits = c.isLetter(); break;
        case Kind::Any: fits = c.isPrint(); break;
        case Kind::Literal:
            // Case is ignored when matching a literal, but the mask's own spelling is returned.
            if (c == edge.literal || c.toUpper() == edge.literal.toUpper())
                return edge.literal;
            return std::nullopt;
        }
        if (!fits)
            return std::nullopt;
        if (edge.change == CaseChange::Upper)
            return c.toUpper();
        if (edge.change == CaseChange::Lower)
            return c.toLower();
        return c;
    }

    // Reads `c` from the states; the character the mask makes of it, and the
    // states after it (empty when the mask has no place for it).
    std::pair<QChar, StateSet> step(const StateSet &current, QChar c) const
    {
        // The first fitting edge in order of preference decides the character shown, yet the
        // targets of all fitting edges are kept. With "[&]?" the text "a" becomes "A", and both
        // the state after '&' and the one after '?' live on.
        std::optional<QChar> shown;
        StateSet next;
        for (int s : current) {
            for (const Edge &edge : states[size_t(s)].edges) {
                if (const auto out = read(edge, c)) {
                    if (!shown)
                        shown = out;
                    next.push_back(edge.target);
                }
            }
        }
        return {shown.value_or(c), closure(next)};
    }

    bool accepts(const StateSet &current) const
    {
        return std::find(current.begin(), current.end(), accept) != current.end();
    }

    // The literal that must come next: every way on reads the same literal.
    std::optional<QChar> forcedLiteral(const StateSet &current) const
    {
        // Whether the text could already end here is not considered; the caller tests accepts()
        // where that matters. No edges at all also gives no literal.
        std::optional<QChar> literal;
        for (int s : current) {
            for (const Edge &edge : states[size_t(s)].edges) {
                if (edge.kind != Kind::Literal)
                    return std::nullopt;
                if (literal && literal->toUpper() != edge.literal.toUpper())
                    return std::nullopt;
                if (!literal)
                    literal = edge.literal;
            }
        }
        return literal;
    }
};

PictureMask::PictureMask(const QString &mask, QObject *parent) : QValidator(parent)
{
    setMask(mask);
}

// Defined here because deleting the unique_ptr needs the complete Program type.
PictureMask::~PictureMask() = default;

void PictureMask::setMask(const QString &mask)
{
    m_mask = mask;
    // Dropped first, so a mask that cannot be read or grows too large leaves no program rather
    // than the previous mask's.
    m_program.reset();
    if (!mask.isEmpty()) {
        if (const std::optional<Node> root = Parser(mask).parse()) {
            auto program = std::make_unique<Program>();
            const Program::Fragment f = program->compile(*root);
            if (!program->tooLarge) {
                program->start = f.start;
                program->accept = f.end;
                m_program = std::move(program);
            }
        }
    }
    emit changed();
}

PictureMask::Result PictureMask::check(const QString &text, bool fillTrailingLiterals) const
{
    if (!m_program)
        return {Match::Complete, text};
    const Program &p = *m_program;
    Program::StateSet current = p.closure({p.start});
    QString out;
    out.reserve(text.size());
    int filled = 0; // literals put in before one character; a repeated literal must not fill forever
    for (const QChar c : text) {
        for (;;) {
            auto [shown, next] = p.step(current, c);
            if (!next.empty()) {
                out += shown;
                current = std::move(next);
                break;
            }
            // The user typed past a literal: put it in and read the character after it.
            const std::optional<QChar> literal = p.forcedLiteral(current);
            // With "##[-##]" the text "123" becomes "12-3": '3' has no place after "12", '-' is
            // the only way on, and '3' is then tried again. With "*-" the text "5" would ask for
            // dashes endlessly, so the 256th attempt gives Invalid.
            if (!literal || ++filled > MaxRepeat)
                return {Match::Invalid, out};
            out += *literal;
            current = p.step(current, *literal).second;
        }
        filled = 0;
    }
    if (fillTrailingLiterals) {
        // Filling stops as soon as the text may end: "12" becomes "12-" under "##-##" but stays
        // "12" under "##[-##]", where the dash is optional.
        while (!p.accepts(current) && filled++ <= MaxRepeat) {
            const std::optional<QChar> literal = p.forcedLiteral(current);
            if (!literal)
                break;
            out += *literal;
            current = p.step(current, *literal).second;
        }
    }
    return {p.accepts(current) ? Match::Complete : Match::Partial, out};
}

QValidator::State PictureMask::validate(QString &input, int &pos) const
{
    if (!m_program)
        return Acceptable;
    const Result all = check(input);
    if (all.match == Match::Invalid)
        return Invalid;
    // What a character becomes depends only on those before it, so checking the part left of the
    // cursor gives exactly the start of the new text. Under "###-###", "12345" with the cursor at
    // 4 becomes "123-45" with the cursor at 5, the length of "123-4".
    if (all.text != input) {
        // The text before the cursor grows by the literals put in before it.
        pos = pos >= input.size() ? int(all.text.size()) : int(check(input.left(pos)).text.size());
        input = all.text;
    }
    return all.match == Match::Complete ? Acceptable : Intermediate;
}

} // namespace ui
