"""Finds log lines and exceptions that carry a failure's text.

What a service wrote back (a failure's body) can hold names, numbers and addresses, and the
program's own texts of a failure repeat it: a server failure's toString() writes the whole body.
The one way a failure goes into a log line is failureLogText(failure), which keeps its kind and
status and leaves the body out. This reads every source outside the tests and reports:
  - a log call (consoleLog, logFailure, qDebug, qInfo, qWarning, qCritical and their category
    forms, with everything streamed into them up to the end of the statement) that carries a
    failure's text by any spelling: the toString(), message or detail of a failure or an error
    (`failure.toString()`, `result.error().toString()`, `current->failure->toString()`,
    `error().message`), a failure or an error streamed whole (`qWarning() << failure`), the body
    itself (`errorObject`), or the words parsed out of it (`parseErrorMessage(...)`);
  - an exception made from such a text (`throw std::runtime_error(failure.toString()...)`): what
    catches it logs its what(), so the text would reach the log that way.
  - a failure whose text is made from a JSON answer (`OtherFailure(jsonText(answer))`): its text
    is what a log line carries, so an answer that is not what was asked for goes into an
    UnexpectedAnswerFailure, which keeps it beside a text that names only its shape.
It reads text, not types: a name counts as a failure or an error when one of its words (split at
capitals and underscores) is "failure", "error" or "err".
Usage: python3 failure_logs.py file...
       python3 failure_logs.py --self-test   (the samples below: each bad one must be refused)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from coroutine_guards import strip  # noqa: E402

LOG_CALL = re.compile(
    r'\b(?:consoleLog|logFailure|q(?:C)?(?:Debug|Info|Warning|Critical|Fatal))\s*\(')
EXCEPTION = re.compile(r'\bthrow\b|\bstd::make_exception_ptr\s*\(|\bstd::\w+_error\s*[({]')
# A failure made from the text of a JSON value: `OtherFailure(jsonText(answer))`.
FAILURE_OF_JSON = re.compile(
    r'\b\w*Failure\s*\(\s*(?:jsonText\s*\(|fromStd\s*\([^;()]*\.dump\s*\()')
# A chain of names and calls without arguments: `result.error().toString()`, `self->failure_`.
CHAIN = re.compile(r'[A-Za-z_]\w*(?:\s*\(\s*\))?(?:\s*(?:\.|->)\s*[A-Za-z_]\w*(?:\s*\(\s*\))?)*')
FAILURE_WORDS = {'failure', 'failures'}
TEXT_OF = {'toString', 'message', 'detail', 'errorObject'}


def words(name):
    return [w.lower() for w in re.findall(r'[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+', name)]


def failure_like(name, called=False):
    """A failure by its name (`failure`, `lastFailure_`), or an outcome's error() (`x.error()`)."""
    return any(w in FAILURE_WORDS for w in words(name)) or (called and name == 'error')


def statement_end(code, i):
    """The end of the statement that starts at i: its `;` outside brackets, the bracket that
    closes around it, or the body of a definition (`void consoleLog(...) {`)."""
    depth = 0
    while i < len(code):
        c = code[i]
        if c == '{' and depth == 0:
            return i
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth < 0:
                return i
        elif c == ';' and depth == 0:
            return i
        i += 1
    return i


def carried(span):
    """Why this stretch of code carries a failure's text; None when it does not."""
    for m in CHAIN.finditer(span):
        # Each part with whether it is called: `error()` is an outcome's failure.
        parts = [(p.group(1), bool(p.group(2))) for p in
                 re.finditer(r'([A-Za-z_]\w*)(\s*\(\s*\))?', m.group(0))]
        names = [name for name, _ in parts]
        follows = span[m.end():].lstrip()
        if names[0] == 'parseErrorMessage' and follows.startswith('('):
            return 'the words parsed out of a failure (parseErrorMessage)'
        if 'errorObject' in names:
            return "a failure's body (errorObject)"
        for (name, called), (after, _) in zip(parts, parts[1:]):
            # An outcome's error() is a failure only where it has a failure's toString(): other
            # errors (a socket's, a D-Bus call's) carry a message of their own.
            if after in (TEXT_OF if not called else {'toString'}) and failure_like(name, called):
                return f"a failure's text ({name}{'()' if called else ''}.{after})"
        before = span[:m.start()].rstrip()
        last, called = parts[-1]
        if (before.endswith('<<') and failure_like(last, called) and not follows.startswith('(')):
            return f"a failure streamed whole ({last}{'()' if called else ''})"
    return None


def check_text(path, text):
    code = strip(text)
    found = []
    for pattern, what in ((LOG_CALL, 'log line'), (EXCEPTION, 'exception')):
        for m in pattern.finditer(code):
            # From the call's name to the end of its statement: a stream's `<<` parts belong to it.
            end = statement_end(code, m.start())
            why = carried(code[m.end():end])
            if why:
                line = code.count('\n', 0, m.start()) + 1
                found.append((line, f'{path}:{line}: this {what} carries {why}: log the failure '
                                    f'with failureLogText(failure), which leaves out what the '
                                    f'service wrote'))
    for m in FAILURE_OF_JSON.finditer(code):
        line = code.count('\n', 0, m.start()) + 1
        found.append((line, f'{path}:{line}: this failure carries a JSON answer as its text, which '
                            f'a log line would carry: hand the answer to UnexpectedAnswerFailure'))
    seen = set()
    out = []
    for line, message in sorted(found):
        if line not in seen:
            seen.add(line)
            out.append(message)
    return out


# Lines the check must refuse, and lines it must let through, each as a source would hold it.
REFUSED = [
    'consoleLog(QStringLiteral("save failed: ") + failure.toString());',
    'consoleLog(QStringLiteral("save failed: ") + result.error().toString());',
    'consoleLog("switch failed: " + (current->failure ? current->failure->toString() : QString()));',
    'consoleLog(QStringLiteral("load failed %1").arg(error().toString()));',
    'qWarning() << "send failed" << result.error().toString();',
    'qWarning() << "send failed" << failure;',
    'qCWarning(category) << "send failed" << refused.error();',
    'consoleLog(QStringLiteral("refused: ") + parseErrorMessage(failure).detail.value_or(""));',
    'consoleLog(QStringLiteral("body ") + jsonText(server->errorObject));',
    'consoleLog(QStringLiteral("failed: ") + lastFailure_.message);',
    'logFailure(what, failure.toString());',
    'if (!done) throw std::runtime_error(done.error().toString().toStdString());',
    'throw StartUpError(QStringLiteral("no store: ") + storeFailure.toString());',
    'co_return left(OtherFailure(jsonText(answer)));',
    'return std::unexpected(Failure(OtherFailure(fromStd(answer.dump()))));',
]
PASSED = [
    'consoleLog(QStringLiteral("save failed: ") + failureLogText(failure));',
    'consoleLog(QStringLiteral("save failed: ") + failureLogText(result.error()));',
    'qWarning() << "send failed" << failureLogText(result.error());',
    'consoleLog(QStringLiteral("deleteDeviceToken failed ") + QString::fromUtf8(e.what()));',
    'consoleLog(QStringLiteral("the page said toString() and failure.message"));',
    'if (!done) throw std::runtime_error(failureLogText(done.error()).toStdString());',
    'consoleLog(QStringLiteral("opened ") + url.toString());',
    'consoleLog(QStringLiteral("no audio playout: ") + QString::fromUtf8(error->message));',
    'consoleLog(QStringLiteral("LiveKit: connection error ") + joined.error().message);',
    'label = failure.toString();',
    'co_return left(UnexpectedAnswerFailure(QStringLiteral("a run"), answer));',
    'return OtherFailure(error.message);',
    'co_return left(OtherFailure(fromStd(e.what())));',
]


def self_test():
    wrong = []
    for sample in REFUSED:
        if not check_text('sample', sample):
            wrong.append(f'failure logs self-test: not refused: {sample}')
    for sample in PASSED:
        if check_text('sample', sample):
            wrong.append(f'failure logs self-test: refused: {sample}')
    print('\n'.join(wrong)) if wrong else None
    return not wrong


def main(args):
    if args == ['--self-test']:
        return 0 if self_test() else 1
    bad = []
    for path in args:
        if '/tests/' in path or path.startswith('tests/'):
            continue
        bad += check_text(path, open(path, encoding='utf-8', errors='replace').read())
    if bad:
        print('\n'.join(bad))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
