-- wrk script: each request registers a different player. The ranking texts
-- come from the file named by TEXTS (one a line); thread i of THREADS takes
-- every THREADS-th text from i on, so no two requests share an identity.
-- Counts the answers by status; done() prints "registered N refused M".
local threads = {}

function setup(thread)
   thread:set("id", #threads)
   table.insert(threads, thread)
end

function init(args)
   local count = tonumber(os.getenv("THREADS"))
   texts = {}
   local n = 0
   for line in io.lines(os.getenv("TEXTS")) do
      if n % count == id then table.insert(texts, line) end
      n = n + 1
   end
   next_text = 1
   registered = 0
   refused = 0
end

function request()
   local text = texts[next_text]
   if text == nil then
      error("out of ranking texts: make more")
   end
   next_text = next_text + 1
   return wrk.format("POST", "/cgi-bin/ranking/rdiv.cgi",
                     {["Content-Type"] = "application/x-www-form-urlencoded"},
                     "Y=" .. text .. "&name=load")
end

function response(status, headers, body)
   if status == 303 then
      registered = registered + 1
   else
      refused = refused + 1
   end
end

function done(summary, latency, requests)
   local r, f = 0, 0
   for _, thread in ipairs(threads) do
      r = r + thread:get("registered")
      f = f + thread:get("refused")
   end
   io.write(string.format("registered %d refused %d\n", r, f))
end
