#pragma once

// Conditions a file writer meets in the field, made on demand: a full disk,
// and an ordinary user where the test runs as root.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

// While alive, every write past the first `bytes` bytes of a file fails as
// on a full disk; root is not exempt.
class TNoRoomForFiles {
public:
    explicit TNoRoomForFiles(rlim_t bytes = 0)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit limit = m_oldLimit;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TNoRoomForFiles()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    TNoRoomForFiles(const TNoRoomForFiles&) = delete;
    TNoRoomForFiles& operator=(const TNoRoomForFiles&) = delete;

private:
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = nullptr;
};

// While alive, the process acts as an ordinary user (root cannot be kept
// out of a folder); the saved user id lets it become root again.
class TOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;
    TOrdinaryUser()
        : m_root(::geteuid() == 0)
    {
        if (m_root) {
            EXPECT_EQ(::setresuid(kNobody, kNobody, 0), 0);
        }
    }
    ~TOrdinaryUser()
    {
        if (m_root) {
            EXPECT_EQ(::setresuid(0, 0, 0), 0);
        }
    }
    TOrdinaryUser(const TOrdinaryUser&) = delete;
    TOrdinaryUser& operator=(const TOrdinaryUser&) = delete;

private:
    bool m_root;
};
