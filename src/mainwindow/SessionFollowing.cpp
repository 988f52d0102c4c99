#include "mainwindow/SessionFollowing.h"

#include "mainwindow/Form1.h"
#include "platform/SessionEnd.h"

namespace mainwindow {

void FollowSession(Form1& form, const platform::SessionEnd& session) {
    QObject::connect(&session, &platform::SessionEnd::SaveRequested, &form, &Form1::SaveList);
    QObject::connect(&session, &platform::SessionEnd::Ending, &form, &Form1::EndWithoutAsking);
}

} // namespace mainwindow
