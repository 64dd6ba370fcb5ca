/*
 * Holds one process-wide record of what was shown and one script of replies. A test queues
 * answers, texts and modal handlers; the take functions consume them in the order queued, and the
 * note functions and prompt records are read back afterwards. Nothing here consults the enabled
 * flag before recording or answering: that choice is left to the caller.
 */
#include "ui/seam.h"

#include <QHash>
#include <QQueue>
#include <QWidget>

namespace ui::seam {

namespace {
struct State {
    bool enabled = false;
    QList<Message> messages;
    QQueue<MsgBoxResult> answers;
    QQueue<std::optional<QString>> texts;
    QList<Prompt> prompts;
    QHash<QString, QList<std::function<void(QWidget*)>>> modalHandlers;
    QList<std::function<void(QWidget*)>> anyModal;
    QStringList modals;
    bool ended = false;
    std::optional<bool> capsLock;
    QStringList shellOpened;
};
State& st()
{
    // Built on first use, so it does not depend on the order in which other static objects are
    // initialised.
    static State s;
    return s;
}
} // namespace

bool enabled() { return st().enabled; }
void enable(bool on) { st().enabled = on; }

void reset()
{
    const bool on = st().enabled;
    // Replacing the whole struct also clears fields added later; the flag is carried over because
    // a fresh State would switch the seam off.
    st() = State();
    st().enabled = on;
}

void setCapsLock(std::optional<bool> on) { st().capsLock = on; }
std::optional<bool> capsLock() { return st().capsLock; }

void answer(MsgBoxResult result) { st().answers.enqueue(result); }
void answers(std::initializer_list<MsgBoxResult> results)
{
    for (MsgBoxResult r : results)
        st().answers.enqueue(r);
}
const QList<Message>& messages() { return st().messages; }
QStringList messageTexts()
{
    QStringList l;
    for (const Message& m : st().messages)
        l << m.text;
    return l;
}
std::optional<Message> lastMessage()
{
    if (st().messages.isEmpty())
        return std::nullopt;
    return st().messages.last();
}
void clearMessages() { st().messages.clear(); }

void answerText(std::optional<QString> value) { st().texts.enqueue(std::move(value)); }
const QList<Prompt>& prompts() { return st().prompts; }

void onModal(const QString& objectName, std::function<void(QWidget*)> handler)
{
    st().modalHandlers[objectName].append(std::move(handler));
}
void onAnyModal(std::function<void(QWidget*)> handler) { st().anyModal.append(std::move(handler)); }
const QStringList& modalsShown() { return st().modals; }

bool endRequested() { return st().ended; }

const QStringList& shellOpened() { return st().shellOpened; }
void noteShellOpen(const QString& path) { st().shellOpened << path; }

MsgBoxResult takeAnswer(const Message& m)
{
    // The copy starts with the answer the caller put in and keeps it when the queue is empty. With
    // only vbNo queued, the first message gets vbNo and the second its own preset.
    Message rec = m;
    if (!st().answers.isEmpty())
        rec.answer = st().answers.dequeue();
    st().messages.append(rec);
    return rec.answer;
}

std::optional<QString> takeText(const Prompt& p)
{
    // Recorded before the queue is looked at, so cancelled prompts are listed too.
    st().prompts.append(p);
    if (st().texts.isEmpty())
        return std::nullopt;
    return st().texts.dequeue();
}

std::function<void(QWidget*)> takeModalHandler(QWidget* w)
{
    auto it = st().modalHandlers.find(w->objectName());
    // Handlers run once each, and those for the object name go before the general ones. A used-up
    // list stays in the hash, hence the isEmpty test before takeFirst.
    if (it != st().modalHandlers.end() && !it->isEmpty())
        return it->takeFirst();
    if (!st().anyModal.isEmpty())
        return st().anyModal.takeFirst();
    // An empty function: calling it would throw, so the caller has to test it first.
    return {};
}

void noteModal(QWidget* w) { st().modals.append(w->objectName()); }
void noteEnd() { st().ended = true; }

} // namespace ui::seam
