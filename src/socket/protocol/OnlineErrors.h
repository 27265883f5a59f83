#pragma once

// Codes of Brivel.Online.Error, and what the client does with each. None of them answers an
// overloaded evaluation service: that answers in the evaluation's response (EvaluationErrors.h).
namespace OnlineError {

// The client treats these as a lost connection: it reconnects and signs in again.
constexpr int ConnectionLost = 0;
constexpr int NotSignedIn = 0x30003;
// "Unfortunately our system encountered a problem ...": the client quits.
constexpr int ServiceFailure = 0x10003;
// "Login attempt failed. Please check your email/password ...": the form stays.
constexpr int WrongCredentials = 0x20000;
// "... unable to log you in": the client quits.
constexpr int LoginImpossible = 0x20001;
// "Maximum number of simultaneous connections reached.": the client quits.
constexpr int TooManyConnections = 0x3000C;
// A request the server cannot read or does not serve on this connection. The client shows
// "Internal error" with the code; a correct client never causes it.
constexpr int BadRequest = 0x30001;
// A frame longer than the server accepts; the connection is closed after this answer.
constexpr int FrameTooLarge = 0x30002;

// Refusals of the batch service. Its client takes any answer as the end of its request and
// learns what became of a job from the job's state; the codes and texts tell the rest.
constexpr int UnknownJob = 0x40001;      // no job of this account has that id
constexpr int TooManyJobs = 0x40002;     // the account has as many jobs as it may
constexpr int JobNotFinished = 0x40003;  // no result yet
constexpr int AlreadyUploaded = 0x40004; // the job has another file
constexpr int BadUpload = 0x40005;       // the import request does not carry one file
constexpr int UploadTooLarge = 0x40006;
constexpr int NotCompressed = 0x40007;
constexpr int InflatesTooLarge = 0x40008;

} // namespace OnlineError
