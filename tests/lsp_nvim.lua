-- Neovim's own client against npc-check-lsp, on the buffer open in it:
-- the diagnostics it shows, then the same after one keystroke's change.
-- Written to $NPC_WYNIK, one diagnostic a line; waits for each state with
-- a deadline, never for a pause.
local wynik = io.open(os.getenv("NPC_WYNIK"), "w")
local id = vim.lsp.start_client({
  name = "npc-check",
  cmd = { os.getenv("NPC_SERWER"), "--stdio" },
  root_dir = vim.fn.getcwd(),
})
vim.lsp.buf_attach_client(0, id)
local function zapisz(naglowek)
  wynik:write(naglowek .. "\n")
  for _, d in ipairs(vim.diagnostic.get(0)) do
    wynik:write(string.format("%d %d %d %d %s %s\n", d.lnum, d.col, d.end_col, d.severity,
      d.source or "", d.message))
  end
end
local termin = 60000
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
