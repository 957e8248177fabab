// A provider family whose members live only while something holds them: one
// member per key, shared by every holder of that key; the family keeps weak
// handles, so the last holder to let go disposes the member, and the next
// use of the key builds (and loads) a fresh one.
//
//   LeasedFamily<int, DoctorProfile> profiles;
//   std::shared_ptr<DoctorProfile> profile = profiles.member(7, [] { return std::make_shared<DoctorProfile>(7); });
#pragma once

#include <functional>
#include <map>
#include <memory>

template <typename Key, typename Member>
class LeasedFamily
{
public:
    std::shared_ptr<Member> member(const Key &key, const std::function<std::shared_ptr<Member>()> &build)
    {
        if (auto it = m_members.find(key); it != m_members.end()) {
            if (auto alive = it->second.lock())
                return alive;
            m_members.erase(it);
        }
        std::shared_ptr<Member> created = build();
        m_members[key] = created;
        return created;
    }

    // The member of `key` while someone holds it.
    std::shared_ptr<Member> find(const Key &key) const
    {
        auto it = m_members.find(key);
        return it == m_members.end() ? nullptr : it->second.lock();
    }

private:
    std::map<Key, std::weak_ptr<Member>> m_members;
};
