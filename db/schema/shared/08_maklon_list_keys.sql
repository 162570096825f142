SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The toll lists read one branch's documents of one period: a branch's own
-- dispatches by CabangAsal, the unit's dispatches and receipts to a branch by
-- CabangTujuan, each within a range of dates. With 30 branches on the shared
-- database the lists would otherwise walk every document of the year.
--
-- Each key also holds every column its list reads, so that a list is read
-- from its key alone: one branch's documents of a month lie one or two to a
-- page among the other branches' rows, and a list opened on a pool that
-- holds other pages would read one page from disk for nearly every row.
-- Likewise a dispatch's receipt is found received from its key.
ALTER TABLE tr_jualmaklon_m ADD INDEX IF NOT EXISTS ix_tr_jualmaklon_m_daftar_asal
  (CabangAsal, TglJualMaklon, KodeGD, CabangTujuan, Nilai, Keterangan, UserIDPengirim, UID);
ALTER TABLE tr_jualmaklon_m ADD INDEX IF NOT EXISTS ix_tr_jualmaklon_m_daftar_tujuan
  (CabangTujuan, TglJualMaklon, CabangAsal, NoPOMaklon, Nilai, Keterangan, UserIDPengirim, UID);
ALTER TABLE tr_belimaklon_m ADD INDEX IF NOT EXISTS ix_tr_belimaklon_m_daftar_tujuan
  (CabangTujuan, TglBeliMaklon, CabangAsal, KodeGD, Nilai, Keterangan, UID);
ALTER TABLE tr_belimaklon_m ADD INDEX IF NOT EXISTS ix_tr_belimaklon_m_terima_ya (NoJualMaklonTerima, SudahTerimaCabang);
-- the narrower keys these replace
ALTER TABLE tr_jualmaklon_m DROP INDEX IF EXISTS ix_tr_jualmaklon_m_asal;
ALTER TABLE tr_jualmaklon_m DROP INDEX IF EXISTS ix_tr_jualmaklon_m_tujuan;
ALTER TABLE tr_belimaklon_m DROP INDEX IF EXISTS ix_tr_belimaklon_m_tujuan;
