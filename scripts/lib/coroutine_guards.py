"""Finds member coroutines of QObject classes that touch their object after a co_await unguarded.

A coroutine on a QObject that goes on after a co_await may resume after its object was destroyed.
The house way: take `QPointer<Class> self(this);` before the first co_await and, after each one,
return at once when `self` is null, before anything touches the object. This reads every
`QCoro::Task` member function defined in a source and reports the co_awaits after which the
object (a member `name_`, `this`, an `emit`, or a call of one of the class's own functions) is
used before such a check. It is a heuristic: it reads text, not types, so it only looks at classes
it can see are QObjects (Q_OBJECT, or a base that is one) and at what follows each co_await up to
the next one.
Usage: python3 coroutine_guards.py file...
"""
import os
import re
import sys

TASK_TYPES = r'(?:QCoro::Task|HrmResult|CrmResult|TmsResult)'


def strip(text):
    """Blanks comments and string and character literals, keeping offsets and line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(')' + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r'[^\n]', ' ', text[i + 2:j]))
            out[-1] = out[-1][:j - i]
            i = j
        elif c in '"\'':
            if c == "'" and i > 0 and text[i - 1].isdigit():  # digit separator
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c)
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def qobject_classes(headers):
    """Class names declared with Q_OBJECT, and those deriving from one, over the given headers."""
    bases = {}
    direct = set()
    decl = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{')
    for path in headers:
        try:
            text = strip(open(path, encoding='utf-8', errors='replace').read())
        except OSError:
            continue
        for m in decl.finditer(text):
            name = m.group(1)
            names = re.findall(r'(?:public|protected|private)?\s*([\w:]+)(?:<[^>]*>)?', m.group(2))
            bases.setdefault(name, set()).update(b.split('::')[-1] for b in names if b)
            body_start = m.end()
            depth, j = 1, body_start
            while j < len(text) and depth:
                depth += {'{': 1, '}': -1}.get(text[j], 0)
                j += 1
            if re.search(r'\bQ_OBJECT\b', text[body_start:j]):
                direct.add(name)
    known = set(direct) | {'QObject', 'QAbstractListModel', 'QAbstractItemModel', 'QQuickItem',
                           'QQuickPaintedItem', 'QWindow', 'QQuickWindow', 'QSortFilterProxyModel',
                           'QTcpServer', 'QThread', 'QTimer'}
    changed = True
    while changed:
        changed = False
        for name, bs in bases.items():
            if name not in known and bs & known:
                known.add(name)
                changed = True
    return known


def matching(text, i, open_c, close_c):
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_c:
            depth += 1
        elif text[j] == close_c:
            depth -= 1
            if depth == 0:
                return j
    return len(text)


DEF = re.compile(TASK_TYPES + r'\b(?:<)?')
HEAD = re.compile(r'((?:\w+::)*(\w+))::(~?\w+)\s*\(')
GUARD = re.compile(r'(?:!\s*self\b|&&\s*self\b|\bself\s*&&|\bif\s*\(\s*self\s*\)|self\.isNull\(\)|self\s*==\s*nullptr|!\s*guard\b)')


def opaque_lambdas(body):
    """Blanks the bodies of coroutine lambdas: they suspend on their own, not the function."""
    for m in list(re.finditer(r'\]\s*\([^()]*\)\s*(?:mutable\s*)?->\s*' + TASK_TYPES + r'[^{;]*\{', body)):
        end = matching(body, m.end() - 1, '{', '}')
        body = body[:m.end()] + re.sub(r'[^\n]', ' ', body[m.end():end]) + body[end:]
    return body


def statement_end(body, i):
    """The offset just past the statement that holds offset i (its ';' at the same depth)."""
    depth = 0
    for j in range(i, len(body)):
        c = body[j]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                return j
            depth -= 1
        elif c == ';' and depth == 0:
            return j + 1
    return len(body)


def reached(segment):
    """The segment as far as it is reached from the co_await before it: up to a co_return in a
    block it has not entered (that return included), and without the other branches (else,
    catch) of the blocks it leaves."""
    depth = low = 0
    out = []
    i = 0
    while i < len(segment):
        m = re.compile(r'[{}]|\bco_return\b').search(segment, i)
        if not m:
            out.append(segment[i:])
            break
        out.append(segment[i:m.end()])
        i = m.end()
        if m.group() == '{':
            depth += 1
        elif m.group() == '}':
            depth -= 1
            if depth < low:
                low = depth
                # Leaving the branch the co_await was in: its siblings are not reached from it.
                while True:
                    n = re.compile(r'\s*(?:else\b(?:\s*if\s*\()?|catch\s*\()').match(segment, i)
                    if not n:
                        break
                    j = n.end()
                    if n.group().rstrip().endswith('('):
                        j = matching(segment, j - 1, '(', ')') + 1
                    k = re.compile(r'\s*\{').match(segment, j)
                    if k:
                        j = matching(segment, k.end() - 1, '{', '}') + 1
                    else:
                        j = statement_end(segment, j)
                    out.append(re.sub(r'[^\n]', ' ', segment[i:j]))
                    i = j
        elif depth == low and re.search(r'(?:^|[;{}])\s*$', segment[:m.start()]):
            # A return that is a statement of its own, not the branch of an if.
            end = statement_end(segment, m.start())
            out.append(segment[i:end])
            return ''.join(out)
    return ''.join(out)


def touches(segment, own):
    """Where the segment first uses the object, or -1."""
    pats = [r'\bthis\b', r'\bemit\b', r'(?<![\w.>:])[a-z]\w*_\b(?!\s*::)']
    functions = sorted(n for n in own if not n.startswith('.'))
    fields = sorted(n[1:] for n in own if n.startswith('.'))
    if functions:
        pats.append(r'(?<![\w.>:])(?:' + '|'.join(map(re.escape, functions)) + r')\s*\(')
    if fields:
        pats.append(r'(?<![\w.>:])(?:' + '|'.join(map(re.escape, fields)) + r')\b(?!\s*(?:::|\())')
    best = -1
    for p in pats:
        m = re.search(p, segment)
        if m and (best < 0 or m.start() < best):
            best = m.start()
    return best


def check(path, classes, methods_of):
    raw = open(path, encoding='utf-8', errors='replace').read()
    text = strip(raw)
    found = []
    for m in re.finditer(r'(?:^|\n)[ \t]*(?:template\s*<[^>]*>\s*)?' + TASK_TYPES + r'\b', text):
        # The function head: the return type, then Class::name(params) qualifiers {.
        start = m.end()
        lt = start
        if text[lt:lt + 1] == '<':
            lt = matching(text, lt, '<', '>') + 1
        head = HEAD.match(text, lt + len(text[lt:]) - len(text[lt:].lstrip()))
        if not head:
            continue
        cls, name = head.group(2), head.group(3)
        if cls not in classes:
            continue
        params_end = matching(text, head.end() - 1, '(', ')')
        brace = text.find('{', params_end)
        semi = text.find(';', params_end)
        if brace < 0 or (0 <= semi < brace):
            continue
        end = matching(text, brace, '{', '}')
        body = opaque_lambdas(text[brace + 1:end])
        awaits = [a.start() for a in re.finditer(r'\bco_await\b', body)]
        if not awaits:
            continue
        own = methods_of.get(cls, set()) - {name}
        for k, a in enumerate(awaits):
            stmt_end = statement_end(body, a)
            # What the statement itself does with the result once resumed: `member_ = co_await ...`.
            stmt_start = max(body.rfind(';', 0, a), body.rfind('{', 0, a), body.rfind('}', 0, a)) + 1
            lhs = body[stmt_start:a]
            next_await = awaits[k + 1] if k + 1 < len(awaits) else len(body)
            segment = reached(body[stmt_end:max(stmt_end, next_await)])
            if re.search(r'\bco_return\s*$', lhs):
                segment = ''
            # A co_return of the awaited value or a statement that only returns touches nothing.
            hit = -1
            if re.search(r'(?<![\w.>:])[a-z]\w*_\s*(?:\[[^\]]*\]\s*)?=(?!=)|\bemit\b|\bthis\b', lhs):
                hit = 0
                where = stmt_start
            else:
                # The guard may close the statement itself: `if (co_await x && self)`.
                guard = GUARD.search(body[a:stmt_end] + segment)
                t = touches(segment, own)
                if t >= 0 and (not guard or guard.start() > t + stmt_end - a):
                    hit = t
                    where = stmt_end + t
            if hit >= 0:
                line = raw.count('\n', 0, brace + 1 + where) + 1
                if os.environ.get('COROUTINE_GUARDS_DEBUG'):
                    print(path, line, repr(body[where:where + 60]))
                found.append(f'{path}:{line}: {cls}::{name} uses its object after a co_await '
                             f'without checking a QPointer to it (QPointer<{cls}> self(this); ... '
                             f'if (!self) co_return;)')
    return found


KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'catch', 'decltype', 'alignof',
            'noexcept', 'static_assert', 'co_return', 'co_await', 'emit', 'throw', 'new', 'delete'}


def flat(body):
    """The class body at its own depth: what nested braces hold (inline bodies, initialisers) goes."""
    out, depth = [], 0
    for c in body:
        if c == '{':
            if depth == 0:
                out.append('{')
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                out.append('}')
        elif depth == 0:
            out.append(c)
    return ''.join(out)


def members(headers):
    """Per class: the names of its functions and fields, and its direct bases."""
    names, bases = {}, {}
    for path in headers:
        text = strip(open(path, encoding='utf-8', errors='replace').read())
        for m in re.finditer(r'\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?(:[^{;]*)?\{', text):
            end = matching(text, m.end() - 1, '{', '}')
            body = flat(text[m.end():end])
            found = names.setdefault(m.group(1), set())
            bases.setdefault(m.group(1), set()).update(
                b.split('::')[-1] for b in re.findall(r'([\w:]+)(?:<[^>]*>)?\s*(?:,|$)', m.group(2) or ''))
            # Its own functions; a static one does not need the object.
            for f in re.finditer(r'\b([a-z]\w*)\s*\([^;{]*\)\s*(?:const\s*)?(?:override\s*)?[;{]', body):
                head = body[max(body.rfind(';', 0, f.start()), body.rfind('}', 0, f.start()),
                                body.rfind(':', 0, f.start())) + 1:f.start()]
                if not re.search(r'\bstatic\b', head):
                    found.add(f.group(1))
            # Fields: the statements at the class's own depth that declare a name, not a function.
            depth, start = 0, 0
            for j, c in enumerate(body):
                if c in '({[':
                    depth += 1
                elif c in ')}]':
                    depth -= 1
                    if depth == 0 and c == '}':
                        start = j + 1
                elif c == ';' and depth == 0:
                    stmt = re.sub(r'\b(?:public|private|protected|signals|Q_SIGNALS|slots)\s*:', ' ', body[start:j])
                    start = j + 1
                    stmt = re.split(r'=|\{', stmt, maxsplit=1)[0]
                    if '(' in stmt or re.search(r'\b(?:using|typedef|friend|enum|class|struct|static)\b', stmt):
                        continue
                    f = re.search(r'([a-z]\w*)\s*(?:\[[^\]]*\])?\s*$', stmt)
                    if f:
                        found.add('.' + f.group(1))  # a field
    return names, bases


def main(files):
    headers = [f for f in files if f.endswith('.h')]
    sources = [f for f in files if f.endswith('.cpp') and '/tests/' not in f and not f.startswith('tests/')]
    classes = qobject_classes(headers)
    methods_of, bases = members(headers)
    # A class uses its bases' members as its own.
    def closure(cls, seen):
        if cls in seen:
            return set()
        seen.add(cls)
        out = set(methods_of.get(cls, set()))
        for b in bases.get(cls, ()):
            out |= closure(b, seen)
        return out
    methods_of = {cls: closure(cls, set()) - KEYWORDS - {'.' + k for k in KEYWORDS} for cls in methods_of}
    bad = []
    for path in sources:
        bad.extend(check(path, classes, methods_of))
    if bad:
        print('\n'.join(bad))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
