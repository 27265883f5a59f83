#include "AnswerRoutes.h"

AnswerRoutes::AnswerRoutes(QObject *parent)
    : QObject(parent)
{
}

void AnswerRoutes::add(QObject *requester, Handler handler)
{
    if (!m_routes.contains(requester))
        connect(requester, &QObject::destroyed, this, [this, requester] { m_routes.remove(requester); });
    m_routes.insert(requester, std::move(handler));
}

void AnswerRoutes::deliver(QObject *requester, const Brivel::Declaration &answer) const
{
    // A copy: the handler may end its requester, and with it the route.
    const Handler handler = m_routes.value(requester);
    if (handler)
        handler(answer);
}
