#pragma once
// A record's one running request: polled to its end, its answer taken when it
// succeeded, then deleted (which stops a thread still running).

template <class Request> void deleteRequest(Request *&request) {
  delete request;
  request = nullptr;
}

// False while the request runs (or none does); once it has finished, take()
// gets it when it succeeded, it is deleted and the answer is true.
template <class Request, class Take> bool pollRequestSlot(Request *&request, Take take) {
  if (!request || !request->isFinished())
    return false;
  if (request->succeeded())
    take(*request);
  deleteRequest(request);
  return true;
}
