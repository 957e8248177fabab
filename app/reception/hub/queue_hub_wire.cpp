#include "queue_hub_wire.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace queuehub {

DatagramTurns::DatagramTurns(QUdpSocket &socket, Handler handler) : m_socket(socket), m_handler(std::move(handler))
{
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    QObject::connect(&m_nextTurn, &QTimer::timeout, &m_socket, [this] { takeTurn(); });
    // A read event while a next turn is already due waits for that turn.
    QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_nextTurn, [this] {
        if (!m_nextTurn.isActive())
            takeTurn();
    });
}

void DatagramTurns::takeTurn()
{
    // The handler may have closed the socket.
    const auto pending = [this] {
        return m_socket.state() == QAbstractSocket::BoundState && m_socket.hasPendingDatagrams();
    };
    for (int taken = 0; taken < datagramsPerTurn && pending(); ++taken)
        m_handler(m_socket.receiveDatagram());
    if (pending())
        m_nextTurn.start();
}

}  // namespace queuehub
