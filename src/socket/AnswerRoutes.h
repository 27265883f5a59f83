#pragma once

#include "Declaration.pb.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <type_traits>

// Where each requester's answers go: to the one function the requester named, and to nobody
// else. A requester that is destroyed is forgotten, so its answers go nowhere.
class AnswerRoutes : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const Brivel::Declaration &)>;

    explicit AnswerRoutes(QObject *parent = nullptr);

    // A later route of the same requester replaces the earlier one.
    void add(QObject *requester, Handler handler);
    template <typename Receiver, typename Owner>
    void add(Receiver *requester, void (Owner::*slot)(const Brivel::Declaration &))
    {
        static_assert(std::is_base_of<Owner, Receiver>::value, "the slot must be one of the requester's");
        add(static_cast<QObject *>(requester),
            Handler([requester, slot](const Brivel::Declaration &answer) { (requester->*slot)(answer); }));
    }

    // Hands the answer to the requester's function; a requester without a route gets nothing.
    void deliver(QObject *requester, const Brivel::Declaration &answer) const;

private:
    QHash<QObject *, Handler> m_routes;
};
