-- Neovim's own client against npc-check-lsp, on the buffer open in it, as
-- the README's init.lua started it: the diagnostics it shows, then the
-- same after one keystroke's change. Written to $NPC_WYNIK, one diagnostic
-- a line; waits for each state with a deadline, never for a pause.
local wynik = io.open(os.getenv("NPC_WYNIK"), "w")
local termin = 60000
local id = nil
vim.wait(termin, function()
  local klienci = vim.lsp.buf_get_clients(0)
  for _, k in pairs(klienci) do
    if k.name == "npc-check" then id = k.id end
  end
  return id ~= nil
end, 20)
if id == nil then
  wynik:write("no client was started\n")
  wynik:close()
  vim.cmd("qa!")
end
local function zapisz(naglowek)
  wynik:write(naglowek .. "\n")
  for _, d in ipairs(vim.diagnostic.get(0)) do
    wynik:write(string.format("%d %d %d %d %s %s\n", d.lnum, d.col, d.end_col, d.severity,
      d.source or "", d.message))
  end
end
if vim.wait(termin, function() return #vim.diagnostic.get(0) > 0 end, 20) then
  zapisz("opened")
  -- Line 12, "105 2=sya ...": "sya" becomes "say", as typed.
  vim.api.nvim_buf_set_text(0, 11, 6, 11, 9, { "say" })
  if vim.wait(termin, function() return #vim.diagnostic.get(0) == 0 end, 20) then
    zapisz("fixed")
  end
end
vim.lsp.stop_client(id)
vim.wait(termin, function() return vim.lsp.client_is_stopped(id) end, 20)
wynik:close()
vim.cmd("qa!")
