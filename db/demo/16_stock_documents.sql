SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- What the stock documents need on the demo branch: the fixed inventory
-- account of the stock corrections and a counter account for them (codes
-- beginning with "3" and longer than three characters are offered), in this
-- year's chart; the production warehouse that transfers price by their own
-- selling price. The damaged-goods expense ("AutoJurnal"/"BebanBarangRusak")
-- and the inventory ("PersediaanBarang") come with 10_journal_accounts.sql
-- and 06_retail.sql. Rows already present are left as they are.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '113001', 'Persediaan (Koreksi Stock)', 'True', 2, 'D'),
       (YEAR(CURDATE()), '311002', 'Selisih Opname Persediaan', 'True', 2, 'K');

INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd, Keterangan, Aktif)
VALUES ('GD01', 'Gudang Produksi', 'Gudang bahan dan hasil produksi', 'Y');
